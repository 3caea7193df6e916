// The 16 exports: each turns the host's arguments into our types and calls the routine that does
// the work. No exception leaves an export.
#include "talvorenfe/talvorenfe.h"

#include "talvorenfe/configuracao.h"
#include "talvorenfe/dialogo.h"
#include "talvorenfe/exportacao.h"
#include "talvorenfe/lote.h"
#include "talvorenfe/nfe200.h"
#include "talvorenfe/servicos.h"

using namespace tv;

extern "C" {

void Configura(int32_t)
{
    LeConfiguracao(QStringLiteral("UnidadeFederada"), QStringLiteral("MG"));
}

void ChecaRegistro(const uint16_t* modelo, const uint16_t* serie, const uint16_t* unidadeFederada,
                   const uint16_t* ambiente, const uint16_t* cnpj, const uint16_t* noSerieCertificado,
                   const uint16_t* unidadeFederadaCodigo, const uint16_t* tipoDanfe,
                   const uint16_t* totalizarCfop, const uint16_t* servidorSmtp, const uint16_t* senhaEmail,
                   const uint16_t* nome, const uint16_t* ssl, const uint16_t* email, const uint16_t* proxyHost,
                   const uint16_t* proxyPorta, const uint16_t* proxySenha, const uint16_t* proxyUsuario)
{
    // The fields are filled by position and all come from the same kind of string, so the compiler
    // won't notice two swapped arguments. Keep this order in step with the declaration of
    // ArgumentosRegistro.
    ArgumentosRegistro a{LeUtf16(modelo), LeUtf16(serie), LeUtf16(unidadeFederada), LeUtf16(ambiente),
                         LeUtf16(cnpj), LeUtf16(noSerieCertificado), LeUtf16(unidadeFederadaCodigo),
                         LeUtf16(tipoDanfe), LeUtf16(totalizarCfop), LeUtf16(servidorSmtp),
                         LeUtf16(senhaEmail), LeUtf16(nome), LeUtf16(ssl), LeUtf16(email),
                         LeUtf16(proxyHost), LeUtf16(proxyPorta), LeUtf16(proxySenha),
                         LeUtf16(proxyUsuario)};
    // A C host has no way to receive our exception: the failure is shown instead.
    try {
        // The tv:: prefix names the library routine explicitly, since this export has the same
        // name.
        tv::ChecaRegistro(a);
    } catch (const std::exception& e) {
        Avisa(QString::fromUtf8(e.what()));
    }
}

int32_t ExecInClientDLL(int32_t funcao, const uint16_t* entrada, uint16_t* saida, int32_t tamanhoSaida)
{
    try {
        // The input is copied into a string first, while the host's output buffer and its size go
        // straight to the routine, which does the writing itself.
        return tv::ExecInClientDLL(funcao, LeUtf16(entrada), reinterpret_cast<char16_t*>(saida), tamanhoSaida);
    } catch (const std::exception& e) {
        Avisa(QString::fromUtf8(e.what()));
        // A failure is shown to the user and reaches the host as 0; nothing is written to the
        // output buffer at this level.
        return 0;
    }
}

TvBooleano Enviarmail(const unsigned char* emailDest, const unsigned char* assunto, const unsigned char* msg,
                      const unsigned char* pathFile)
{
    return Booleano(tv::Enviarmail(LeTextoCurto(emailDest), LeTextoCurto(assunto), LeTextoCurto(msg),
                                   LeTextoCurto(pathFile)));
}

void ArquivoDistribuicaoNFe(unsigned char* resultado, const unsigned char* chNFe, const unsigned char* nRec)
{
    // The routine may come back without a value. The host's buffer is then left exactly as it was,
    // so the host can only detect that case if it put a known content there before the call.
    if (const auto r = tv::ArquivoDistribuicaoNFe(LeTextoCurto(chNFe), LeTextoCurto(nRec)))
        EscreveTextoCurto(resultado, *r);
}

TvBooleano NfeRetRecepcao(const unsigned char* nRec)
{
    return Booleano(tv::NfeRetRecepcao(LeTextoCurto(nRec)));
}

void NFeCancelamento(unsigned char* resultado, const unsigned char* chNFe, const unsigned char* protocolo,
                     const unsigned char* justificativa)
{
    // As in ArquivoDistribuicaoNFe, the answer is written only when there is one; otherwise the
    // previous content of the buffer stays.
    if (const auto r = tv::NFeCancelamento(LeTextoCurto(chNFe), LeTextoCurto(protocolo), LeTextoCurto(justificativa)))
        EscreveTextoCurto(resultado, *r);
}

void NfeInutilizacao(unsigned char* resultado, const unsigned char* ano, const unsigned char* numeroInicial,
                     const unsigned char* numeroFinal, const unsigned char* justificativa)
{
    // The year and both ends of the number range travel as text; no conversion or range check
    // happens here.
    if (const auto r = tv::NfeInutilizacao(LeTextoCurto(ano), LeTextoCurto(numeroInicial), LeTextoCurto(numeroFinal),
                                           LeTextoCurto(justificativa)))
        EscreveTextoCurto(resultado, *r);
}

void ConsultaNFE(unsigned char* resultado, const unsigned char* chNFe)
{
    // There is always an answer text here, so a non-null buffer is overwritten on each normal
    // return. EscreveTextoCurto cuts it at 255 bytes.
    EscreveTextoCurto(resultado, tv::ConsultaNFE(LeTextoCurto(chNFe)));
}

void NFeRecepcao(unsigned char* resultado, const unsigned char* arquivoLote)
{
    EscreveTextoCurto(resultado, tv::NFeRecepcao(LeTextoCurto(arquivoLote)));
}

void ChecaStatusServico(unsigned char* resultado)
{
    EscreveTextoCurto(resultado, tv::ChecaStatusServico());
}

TvBooleano ValidaArquivoXML(const unsigned char* arquivoXml, const unsigned char* schema)
{
    return Booleano(tv::ValidaArquivoXML(LeTextoCurto(arquivoXml), LeTextoCurto(schema)));
}

int32_t GeraLote(int32_t numeroLote, const unsigned char* arquivoAssinado, uint32_t mostraLista)
{
    try {
        // Only the low byte of the 32-bit argument carries the Boolean, so the upper bytes are
        // masked off: 0x00000001 and 0xABCD0001 both mean true, while 0xABCD0000 means false.
        return tv::GeraLote(numeroLote, LeTextoCurto(arquivoAssinado), (mostraLista & 0xFF) != 0);
    } catch (const std::exception& e) {
        // A failure before the batch file is opened (reading the folder, the window) is reported too.
        Avisa(QStringLiteral("Erro 97 - GerarLote.") + CR + QString::fromUtf8(e.what()));
        // The host gets the batch routine's own failure code, so it needs no separate case for an
        // exception.
        return tv::LoteFalhou;
    }
}

void AssinarArquivoXML(unsigned char* resultado, const unsigned char* arquivo, const unsigned char* tagUri)
{
    // Without a value from the signing routine the host's buffer is not touched.
    if (const auto r = tv::AssinarArquivoXML(LeTextoCurto(arquivo), LeTextoCurto(tagUri)))
        EscreveTextoCurto(resultado, *r);
}

void GerarNFe(unsigned char* resultado, const TvTextoCurto* ide, int32_t ideMaior, const TvTextoCurto* emitente,
              int32_t emitenteMaior, const TvTextoCurto* dest, int32_t destMaior, TvTabelaItens itens,
              const TvTextoCurto* total, int32_t totalMaior, const TvTextoCurto* transp, int32_t transpMaior,
              const TvTextoCurto* cobr, int32_t cobrMaior, const TvTextoCurto* infAdic, int32_t infAdicMaior,
              uint32_t assinar)
{
    // The block covers the argument reading as well as the generation, because LeTabelaItens
    // throws when a count in the item table is negative.
    try {
        EntradaNFe e;
        // Each open array comes as an address plus its highest index, and a null address or a
        // negative index gives an empty list. The pairs must stay matched: a bound taken from
        // another group would read past the end of the shorter array.
        e.ide = LeArrayAberto(ide, ideMaior);
        e.emitente = LeArrayAberto(emitente, emitenteMaior);
        e.dest = LeArrayAberto(dest, destMaior);
        // The item table has no bound argument, since its row and cell counts are stored in memory
        // just before the data.
        e.itens = LeTabelaItens(itens);
        e.total = LeArrayAberto(total, totalMaior);
        e.transp = LeArrayAberto(transp, transpMaior);
        e.cobr = LeArrayAberto(cobr, cobrMaior);
        e.infAdic = LeArrayAberto(infAdic, infAdicMaior);
        // The buffer is written only after generation has finished, so an exception never leaves a
        // partial answer in it. The signing flag is masked to its low byte, as in GeraLote.
        EscreveTextoCurto(resultado, tv::GerarNFe(e, (assinar & 0xFF) != 0));
    } catch (const std::exception& ex) {
        // The user sees the exception's text, while the host receives only the fixed code written
        // below. That code is short enough to fit the buffer uncut.
        MostraMensagem(QStringLiteral("Erro inesperado ao gerar NF-e.") + CR + QString::fromUtf8(ex.what()),
                       TipoMensagem::Aviso, BtnOk, mrOk);
        EscreveTextoCurto(resultado, QStringLiteral("Erro 1.10!"));
    }
}

} // extern "C"
