namespace engine {
// The engine layer's version, shown with --version.
const char* version() { return "1.0"; }
}  // namespace engine
