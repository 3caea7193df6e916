/* A host program in C that prints a DANFE through the library: loads libtalvorenfe.so by path,
 * binds ImprimirDanfe by name and calls it with short texts.
 * Usage: host_danfe LIBRARY XML PDF OUTPUT_KIND SECURITY_FORM(0|1)   Prints "resultado N". */
#include "talvorenfe/talvorenfe.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void curto(unsigned char *destino, const char *texto)
{
    size_t n = strlen(texto);
    if (n > 255)
        n = 255;
    destino[0] = (unsigned char)n;
    memcpy(destino + 1, texto, n);
}

int main(int argc, char **argv)
{
    if (argc != 6) {
        fprintf(stderr, "uso: %s BIBLIOTECA XML PDF TIPO FORMSEG\n", argv[0]);
        return 2;
    }
    void *biblioteca = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    typedef TvBooleano (*Imprimir)(const unsigned char *, const unsigned char *, int32_t, TvBooleano);
    Imprimir imprimir = (Imprimir)dlsym(biblioteca, "ImprimirDanfe");
    if (!imprimir) {
        fprintf(stderr, "sem ImprimirDanfe\n");
        return 3;
    }
    TvTextoCurto xml, pdf;
    curto(xml, argv[2]);
    curto(pdf, argv[3]);
    TvBooleano r = imprimir(xml, pdf, (int32_t)atoi(argv[4]), (TvBooleano)atoi(argv[5]));
    printf("resultado %d\n", (int)r);
    fflush(stdout);
    /* the library keeps its Qt application for the life of the process: no dlclose */
    return 0;
}
