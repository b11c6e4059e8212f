// Keeps the test support library non-empty.
namespace Tests { void SupportAnchor() {} }
