#include "bank_slips/util_boleto.h"

#include "bank_slips/vorq_boleto.h"
#include "fiscal_toolkit/util/vorq_util.h"

using namespace vorq;

namespace TUtil {

TVorqTipoCobranca GetBanco(const QString& Value)
{
    const QString cabecalho = QStringLiteral("Erro ao configurar o tipo de cobrança.") + QLatin1Char('\n');
    bool ok = false;
    const qlonglong n = Value.trimmed().toLongLong(&ok, 10);
    // A bank without a number, or with text in its place, must not fall on some bank's layout.
    if (!ok || n <= 0)
        throw EVorqBoleto(cabecalho + QStringLiteral("Número do banco da conta inválido: \"%1\". Favor verificar o "
                                                     "número do banco no cadastro.")
                                          .arg(Value.trimmed()));
    // The number is compared with three digits.
    QString codigo = QString::number(n);
    if (codigo.size() < 3)
        codigo = VorqUtil::CompletarEsquerda(codigo, 3, QLatin1Char('0'));
    // Every bank with a layout of its own, by its own number. The correspondent layouts that
    // share a number (BB/SICOOB, Bradesco/SICOOB, Caixa SICOB, Safra in the Bradesco format) are
    // not chosen by number.
    struct Linha { const char* numero; TVorqTipoCobranca tipo; };
    static const Linha tabela[] = {
        {"001", cobBancoDoBrasil}, {"003", cobBancoDaAmazonia}, {"004", cobBancoDoNordeste},
        {"008", cobSantander},     {"021", cobBanestes},        {"033", cobSantander},
        {"041", cobBanrisul},      {"070", cobBRB},             {"085", cobBancoCECRED},
        {"104", cobCaixaEconomica}, {"237", cobBradesco},       {"320", cobBicBanco},
        {"341", cobItau},          {"353", cobSantander},       {"389", cobBancoMercantil},
        {"399", cobHSBC},          {"422", cobBancoSafra},      {"748", cobSicred},
        {"756", cobBancoob},
    };
    for (const Linha& l : tabela)
        if (codigo == QLatin1String(l.numero))
            return l.tipo;
    // Another bank's layout would print slips and write files that bank cannot read.
    throw EVorqBoleto(cabecalho + QStringLiteral("O banco %1 não tem leiaute de boleto e CNAB neste sistema. Favor "
                                                 "verificar o número do banco da conta.")
                                      .arg(codigo));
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
