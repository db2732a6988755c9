// Links every object of the shell's library layer (support, messages, args,
// country) with the platform and nothing else: a symbol the layer takes from
// the shell above it fails this link.
int main() { return 0; }
