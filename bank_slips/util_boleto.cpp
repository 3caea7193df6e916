#include "bank_slips/util_boleto.h"

#include "fiscal_toolkit/util/vorq_util.h"

using namespace vorq;

namespace TUtil {

TVorqTipoCobranca GetBanco(const QString& Value)
{
    bool ok = false;
    const qlonglong n = Value.trimmed().toLongLong(&ok, 10);
    // Text that is no number counts as bank 1; the number is compared with three digits.
    QString codigo = QString::number(ok ? n : 1);
    if (codigo.size() < 3)
        codigo = VorqUtil::CompletarEsquerda(codigo, 3, QLatin1Char('0'));
    struct Linha { const char* numero; TVorqTipoCobranca tipo; };
    static const Linha tabela[] = {
        {"001", cobBancoDoBrasil}, {"021", cobBanestes}, {"033", cobSantander}, {"353", cobSantander},
        {"008", cobSantander}, {"041", cobBanrisul}, {"104", cobCaixaEconomica}, {"237", cobBradesco},
        {"341", cobItau}, {"389", cobBancoMercantil}, {"748", cobSicred}, {"756", cobBancoob},
    };
    for (const Linha& l : tabela)
        if (codigo == QLatin1String(l.numero))
            return l.tipo;
    return cobHSBC;
}

TVorqBolLayOut GetLayoutBoleto(int Codigo)
{
    switch (Codigo) {
    case 2: return lCarne;
    case 3: return lFatura;
    case 4: return lPadraoEntrega;
    default: return lPadrao;
    }
}

TVorqResponEmissao GetResponsavelEmissao(int Codigo)
{
    switch (Codigo) {
    case 2: return tbBancoEmite;
    case 3: return tbBancoReemite;
    case 4: return tbBancoNaoReemite;
    default: return tbCliEmite;
    }
}

TVorqCaracTitulo GetCaracTitulo(int Codigo)
{
    switch (Codigo) {
    case 2: return tcVinculada;
    case 3: return tcCaucionada;
    case 4: return tcDescontada;
    case 5: return tcVendor;
    default: return tcSimples;
    }
}

} // namespace TUtil
