#pragma once

#include <cstdint>
#include <span>
#include <string>

// The stored description of a form class: the raw-data resource named after the class in upper
// case. Throws EResourceNotFound when the executable does not carry it.
std::span<const std::uint8_t> FormResource(const std::wstring& class_name);
