/* A host program in C: loads libtalvorenfe.so by path, binds exports by name and calls them.
 * Usage: talvorenfe_host_c LIBRARY COMMAND...   Prints one result line per command. */
#include "talvorenfe/talvorenfe.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static void *biblioteca;

static void *exportacao(const char *nome)
{
    void *f = dlsym(biblioteca, nome);
    if (!f) {
        fprintf(stderr, "sem %s\n", nome);
    }
    return f;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "uso: %s BIBLIOTECA COMANDO...\n", argv[0]);
        return 2;
    }
    biblioteca = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const char *c = argv[i];
        if (strcmp(c, "Configura") == 0) {
            void (*f)(int32_t) = (void (*)(int32_t))exportacao("Configura");
            if (!f)
                return 3;
            f(0);
            printf("Configura\n");
        } else {
            fprintf(stderr, "comando desconhecido %s\n", c);
            return 2;
        }
    }
    dlclose(biblioteca);
    return 0;
}
