// Loaded before the linter: the Go runtime of its WebAssembly build takes its random numbers from
// the global Web Crypto object, which Node 18 has only as a module; later Node versions have the
// global, which is kept.
globalThis.crypto ??= require("node:crypto").webcrypto;
