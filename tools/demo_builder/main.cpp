// lumo-demo-builder SOURCE_DIR OUT_DIR: builds the sample game's archives.
#include <cstdio>

#include "demo_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lumo-demo-builder SOURCE_DIR OUT_DIR\n", stderr);
        return 2;
    }
    return demo_builder::BuildDemo(argv[1], argv[2]);
}
