// The target that compiles one shared precompiled header; it has no code of its own.
