#include <cstdio>

int main() {
    std::puts("prankhouse");
    return 0;
}
