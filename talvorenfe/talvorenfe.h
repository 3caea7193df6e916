/* The 16 exports of libtalvorenfe.so, as a host program declares them (C).
 *
 * Texts cross the boundary as short texts: byte 0 holds the length (0 to 255), bytes 1 to length
 * the characters in the ANSI code page (Latin-1), no terminator. The library copies a short-text
 * argument on entry and never writes to it. A short-text result is written into the host's
 * 256-byte buffer, passed first. A Boolean result is one byte (0 false, 1 true).
 * ChecaRegistro and ExecInClientDLL take UTF-16 strings ended by a NUL (a null pointer is the
 * empty string).
 *
 * Ordinals (kept for hosts that bind by number; the symbol table holds exactly these 16 names):
 *   1 Configura               5 ArquivoDistribuicaoNFe    9 ConsultaNFE          13 ImprimirDanfe
 *   2 ChecaRegistro           6 NfeRetRecepcao           10 NFeRecepcao          14 GeraLote
 *   3 ExecInClientDLL         7 NFeCancelamento          11 ChecaStatusServico   15 AssinarArquivoXML
 *   4 Enviarmail              8 NfeInutilizacao          12 ValidaArquivoXML     16 GerarNFe
 */
#ifndef TALVORENFE_H
#define TALVORENFE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char TvTextoCurto[256];
typedef uint8_t TvBooleano;

/* The item table of GerarNFe: the address of the first row reference (or null for no rows);
 * the 32-bit row count stands in the 4 bytes before it and a 32-bit reference count in the 4
 * bytes before the count. Each row reference is the address of the row's first short text
 * (256 bytes each) with its element count and reference count laid out the same way. */
typedef const unsigned char* const* TvTabelaItens;

#define TV_EXPORTA __attribute__((visibility("default")))

TV_EXPORTA void Configura(int32_t naoUsado);
TV_EXPORTA void ChecaRegistro(const uint16_t* modelo, const uint16_t* serie,
                              const uint16_t* unidadeFederada, const uint16_t* ambiente,
                              const uint16_t* cnpj, const uint16_t* noSerieCertificado,
                              const uint16_t* unidadeFederadaCodigo, const uint16_t* tipoDanfe,
                              const uint16_t* totalizarCfop, const uint16_t* servidorSmtp,
                              const uint16_t* senhaEmail, const uint16_t* nome, const uint16_t* ssl,
                              const uint16_t* email, const uint16_t* proxyHost,
                              const uint16_t* proxyPorta, const uint16_t* proxySenha,
                              const uint16_t* proxyUsuario);
TV_EXPORTA int32_t ExecInClientDLL(int32_t funcao, const uint16_t* entrada, uint16_t* saida,
                                   int32_t tamanhoSaida);
TV_EXPORTA TvBooleano Enviarmail(const unsigned char* emailDest, const unsigned char* assunto,
                                 const unsigned char* msg, const unsigned char* pathFile);
TV_EXPORTA void ArquivoDistribuicaoNFe(unsigned char* resultado, const unsigned char* chNFe,
                                       const unsigned char* nRec);
TV_EXPORTA TvBooleano NfeRetRecepcao(const unsigned char* nRec);
TV_EXPORTA void NFeCancelamento(unsigned char* resultado, const unsigned char* chNFe,
                                const unsigned char* protocolo, const unsigned char* justificativa);
TV_EXPORTA void NfeInutilizacao(unsigned char* resultado, const unsigned char* ano,
                                const unsigned char* numeroInicial, const unsigned char* numeroFinal,
                                const unsigned char* justificativa);
TV_EXPORTA void ConsultaNFE(unsigned char* resultado, const unsigned char* chNFe);
TV_EXPORTA void NFeRecepcao(unsigned char* resultado, const unsigned char* arquivoLote);
TV_EXPORTA void ChecaStatusServico(unsigned char* resultado);
TV_EXPORTA TvBooleano ValidaArquivoXML(const unsigned char* arquivoXml, const unsigned char* schema);
TV_EXPORTA TvBooleano ImprimirDanfe(const unsigned char* arquivoXml, const unsigned char* arquivoPdf,
                                    int32_t tipoSaida, TvBooleano formularioSeguranca);
TV_EXPORTA int32_t GeraLote(int32_t numeroLote, const unsigned char* arquivoAssinado,
                            uint32_t mostraLista);
TV_EXPORTA void AssinarArquivoXML(unsigned char* resultado, const unsigned char* arquivo,
                                  const unsigned char* tagUri);
/* Each open array is the address of element 0 (elements every 256 bytes) and its highest index
 * (-1 when empty). */
TV_EXPORTA void GerarNFe(unsigned char* resultado,
                         const TvTextoCurto* ide, int32_t ideMaior,
                         const TvTextoCurto* emitente, int32_t emitenteMaior,
                         const TvTextoCurto* dest, int32_t destMaior,
                         TvTabelaItens itens,
                         const TvTextoCurto* total, int32_t totalMaior,
                         const TvTextoCurto* transp, int32_t transpMaior,
                         const TvTextoCurto* cobr, int32_t cobrMaior,
                         const TvTextoCurto* infAdic, int32_t infAdicMaior,
                         uint32_t assinar);

#ifdef __cplusplus
}
#endif

#endif
