// The source of the target that makes the test programs' shared precompiled
// header (cmake/NumsieveHelpers.cmake); it compiles to nothing.
