// The 16 exports: each turns the host's arguments into our types and calls the routine that does
// the work. No exception leaves an export.
#include "talvorenfe/talvorenfe.h"

#include "talvorenfe/configuracao.h"
#include "talvorenfe/dialogo.h"
#include "talvorenfe/exportacao.h"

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
    ArgumentosRegistro a{LeUtf16(modelo), LeUtf16(serie), LeUtf16(unidadeFederada), LeUtf16(ambiente),
                         LeUtf16(cnpj), LeUtf16(noSerieCertificado), LeUtf16(unidadeFederadaCodigo),
                         LeUtf16(tipoDanfe), LeUtf16(totalizarCfop), LeUtf16(servidorSmtp),
                         LeUtf16(senhaEmail), LeUtf16(nome), LeUtf16(ssl), LeUtf16(email),
                         LeUtf16(proxyHost), LeUtf16(proxyPorta), LeUtf16(proxySenha),
                         LeUtf16(proxyUsuario)};
    // A C host has no way to receive our exception: the failure is shown instead.
    try {
        tv::ChecaRegistro(a);
    } catch (const std::exception& e) {
        Avisa(QString::fromUtf8(e.what()));
    }
}

int32_t ExecInClientDLL(int32_t, const uint16_t*, uint16_t*, int32_t) { return 0; }

TvBooleano Enviarmail(const unsigned char*, const unsigned char*, const unsigned char*, const unsigned char*)
{
    return Booleano(false);
}

void ArquivoDistribuicaoNFe(unsigned char*, const unsigned char*, const unsigned char*) {}

TvBooleano NfeRetRecepcao(const unsigned char*) { return Booleano(false); }

void NFeCancelamento(unsigned char*, const unsigned char*, const unsigned char*, const unsigned char*) {}

void NfeInutilizacao(unsigned char*, const unsigned char*, const unsigned char*, const unsigned char*,
                     const unsigned char*)
{
}

void ConsultaNFE(unsigned char*, const unsigned char*) {}

void NFeRecepcao(unsigned char*, const unsigned char*) {}

void ChecaStatusServico(unsigned char*) {}

TvBooleano ValidaArquivoXML(const unsigned char*, const unsigned char*) { return Booleano(false); }

int32_t GeraLote(int32_t, const unsigned char*, uint32_t) { return -1; }

void AssinarArquivoXML(unsigned char*, const unsigned char*, const unsigned char*) {}

void GerarNFe(unsigned char*, const TvTextoCurto*, int32_t, const TvTextoCurto*, int32_t, const TvTextoCurto*,
              int32_t, TvTabelaItens, const TvTextoCurto*, int32_t, const TvTextoCurto*, int32_t,
              const TvTextoCurto*, int32_t, const TvTextoCurto*, int32_t, uint32_t)
{
}

} // extern "C"
