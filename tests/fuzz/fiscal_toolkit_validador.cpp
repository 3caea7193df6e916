// Validators and text readers on outside text: every document kind, the state registration
// of every state, the access key and the reading routines must answer without a crash.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

using namespace vorq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX", ""};
    const uint8_t seletor = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString texto = QString::fromUtf8(bytes);
    const QString ansi = VorqUtil::AnsiParaTexto(bytes);
    const QString uf = QString::fromLatin1(ufs[seletor % (sizeof(ufs) / sizeof(ufs[0]))]);

    for (int tipo = docCPF; tipo <= docCNH; ++tipo) {
        TVorqValidador v;
        v.TipoDocto = TVorqValTipoDocto(tipo);
        v.Complemento = uf;
        v.AjustarTamanho = seletor & 0x40;
        v.ExibeDigitoCorreto = seletor & 0x80;
        v.setDocumento(texto);
        v.Validar();
        v.Formatar();
    }
    MensagemValidacaoIE(ansi, uf);
    FormatarIE(texto, uf);
    FormatarFone(texto, uf);
    FormatarCEP(texto);

    ValidarChaveAcesso(texto);
    ExtrairModeloChave(texto);
    ExtrairUFChave(texto);
    int dv = 0;
    CalcularDigitoChave(dv, texto);
    try {
        ExtrairCodigoNumericoChave(texto, 4.0);
        ExtrairDigitoChave(texto);
    } catch (const std::invalid_argument&) {
    }
    DecodificarEntidadesXML(ansi);
    PrepararTextoXML(true, texto, true, true, ";");
    ValidarInscricaoSuframa(texto);

    bool ok = false;
    StrParaTpEvento(ok, texto);
    StrParaSchema(texto);
    StrParaCSTIcms(ok, texto);

    QStringList lista;
    VorqUtil::DividirCampos(ansi, lista, '"', ';');
    VorqUtil::LerTagXML(ansi, QStringLiteral("cStat"), seletor & 1);
    VorqUtil::LerConteudoTag(ansi, QStringLiteral("X509Certificate"), true);
    VorqUtil::RemoverTagsHTML(ansi);
    VorqUtil::RemoverAcentos(texto);
    VorqUtil::HexParaBytes(ansi);
    try { // bytes that are not UTF-8 are refused with an error
        VorqUtil::ConverterEntidadesXML(bytes, seletor & 2, seletor & 4);
    } catch (const std::runtime_error&) {
    }
    try {
        VorqUtil::DecodificarXmlUTF8(ansi);
    } catch (const std::runtime_error&) {
    }
    try {
        VorqUtil::DecodificarDocumento(bytes);
    } catch (const std::runtime_error&) {
    }
    VorqUtil::TextoCompactoParaDataHora(texto);
    VorqUtil::TextoParaFloatDef(texto, 0);
    VorqUtil::TextoParaDataHoraDef(texto, QDateTime(), seletor & 8 ? QStringLiteral("DD/MM/YY") : QString());
    return 0;
}
