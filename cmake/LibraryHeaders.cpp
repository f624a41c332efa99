// The object that carries the libraries' precompiled standard headers (radir_library_headers in
// RadirSubsystem.cmake); it has no code of its own.
