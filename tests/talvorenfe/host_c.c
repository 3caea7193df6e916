/* A host program in C: loads libtalvorenfe.so by path, binds the exports by name (dlsym) and
 * calls them as an outside program would. Usage: talvorenfe_host_c LIBRARY COMMAND...
 * Prints one "command=result" line per command; exits 3 when an export is missing. */
#include "talvorenfe/talvorenfe.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <uchar.h>

static void *biblioteca;

static void *exportacao(const char *nome)
{
    void *f = dlsym(biblioteca, nome);
    if (!f) {
        fprintf(stderr, "sem %s\n", nome);
        exit(3);
    }
    return f;
}

/* The pointer takes the type of the declaration in talvorenfe.h; no symbol is linked. */
#define LIGA(nome) __typeof__(&nome) nome##_f = (__typeof__(&nome))exportacao(#nome)

static void curto(unsigned char *destino, const char *texto)
{
    size_t n = strlen(texto);
    if (n > 255)
        n = 255;
    destino[0] = (unsigned char)n;
    memcpy(destino + 1, texto, n);
}

static void imprime_curto(const char *comando, const unsigned char *r)
{
    printf("%s=%.*s\n", comando, (int)r[0], (const char *)(r + 1));
}

static const uint16_t *u16(const char16_t *s) { return (const uint16_t *)s; }

/* The item table as the host's runtime lays it out: reference count, element count, then the
 * elements; the table and each row are passed as the address of their first element. */
struct Linha {
    int32_t ref, quantos;
    TvTextoCurto campos[83];
};
struct Tabela {
    int32_t ref, quantos;
    const unsigned char *linhas[1];
};

static int gerar_nfe(void)
{
    LIGA(GerarNFe);
    static TvTextoCurto ide[19], emit[15], dest[37], total[19], transp[16], cobr[6], infAdic[21];
    static struct Linha linha;
    static struct Tabela tabela;
    curto(ide[1], "12345678");
    curto(ide[2], "Venda");
    curto(ide[4], "55");
    curto(ide[5], "1");
    curto(ide[6], "42");
    curto(ide[7], "2011-05-17");
    curto(ide[11], "1");
    curto(emit[0], "Emitente \xC1gil & Cia"); /* Latin-1: Á */
    curto(dest[1], "Destinat\xE1rio");
    curto(total[13], "10,5");
    linha.ref = 1;
    linha.quantos = 83;
    curto(linha.campos[0], "P1");
    curto(linha.campos[2], "Caf\xE9 <tipo A>");
    curto(linha.campos[18], "00");
    tabela.ref = 1;
    tabela.quantos = 1;
    tabela.linhas[0] = linha.campos[0];
    unsigned char r[256];
    /* The sign flag's upper bytes are garbage: only the low byte counts. */
    GerarNFe_f(r, ide, 18, emit, 14, dest, 36, tabela.linhas, total, 18, transp, 15, cobr, 5, infAdic, 20,
               0xFFFFFF00u);
    imprime_curto("GerarNFe", r);
    return 0;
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
            LIGA(Configura);
            Configura_f(0);
            printf("Configura=ok\n");
        } else if (strcmp(c, "ChecaRegistro") == 0) {
            LIGA(ChecaRegistro);
            ChecaRegistro_f(u16(u"55"), u16(u"2"), u16(u"SP"), u16(u"1"), u16(u"11.222.333/0001-81"),
                            u16(u"4F2A"), u16(u"35"), u16(u"2"), u16(u"1"), u16(u"smtp.exemplo.com"),
                            u16(u"s\u00eanha"), u16(u"Jo\u00e3o"), u16(u"1"), u16(u"joao@exemplo.com"), NULL, NULL,
                            NULL, NULL);
            printf("ChecaRegistro=ok\n");
        } else if (strncmp(c, "Exec2:", 6) == 0) {
            LIGA(ExecInClientDLL);
            int tamanho = atoi(c + 6);
            uint16_t saida[128];
            for (int k = 0; k < 128; ++k)
                saida[k] = 0xBEEF;
            int32_t n = ExecInClientDLL_f(2, u16(u"teste"), saida, tamanho);
            int intocados = 0;
            for (int k = tamanho; k < 128; ++k)
                intocados += saida[k] == 0xBEEF;
            printf("Exec2=%d|", n);
            for (int k = 0; k < n && saida[k]; ++k)
                putchar(saida[k] < 128 ? (char)saida[k] : '?');
            printf("|%s\n", intocados == 128 - tamanho ? "intacto" : "escrito-alem");
        } else if (strcmp(c, "Exec7") == 0) {
            LIGA(ExecInClientDLL);
            printf("Exec7=%d\n", ExecInClientDLL_f(7, NULL, NULL, 0));
        } else if (strncmp(c, "ConsultaNFE:", 12) == 0) {
            LIGA(ConsultaNFE);
            unsigned char chave[256], r[256];
            curto(chave, c + 12);
            ConsultaNFE_f(r, chave);
            imprime_curto("ConsultaNFE", r);
        } else if (strcmp(c, "GerarNFe") == 0) {
            gerar_nfe();
        } else if (strncmp(c, "GeraLote:", 9) == 0) {
            LIGA(GeraLote);
            unsigned char vazio[256] = {0};
            printf("GeraLote=%d\n", GeraLote_f(atoi(c + 9), vazio, 0xFFFFFF00u));
        } else if (strcmp(c, "ImprimirDanfe") == 0) {
            LIGA(ImprimirDanfe);
            unsigned char vazio[256] = {0};
            printf("ImprimirDanfe=%d\n", ImprimirDanfe_f(vazio, vazio, 1, 0));
        } else {
            fprintf(stderr, "comando desconhecido %s\n", c);
            return 2;
        }
        fflush(stdout);
    }
    dlclose(biblioteca);
    return 0;
}
