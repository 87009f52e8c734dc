#pragma once

// The calling thread's place in a COM single-threaded apartment for as long as this object lives:
// joined with a plain CoInitialize, and left again only if joining succeeded, since a failed
// CoInitialize leaves nothing to undo.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool joined_;
};
