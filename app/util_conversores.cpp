/*
 * Translates between the integer and text codes kept in the note tables and the fiscal toolkit's
 * enumerations, in both directions. Reading a code does not fail: one outside the recognised
 * values becomes a fixed default member, so the caller is not told about a bad code. Many
 * conversions are plain arithmetic on an enum's ordinal, which ties them to the order in which the
 * toolkit declares its members; switches, comparisons and string tables handle the codes that
 * leave gaps. No state is kept, so calls may come in any order.
 */
#include "app/util_conversores.h"
#include "platform/text/texto.h"

#include <QLocale>

using namespace vorq;

namespace TUtil {

namespace {
// The member of that ordinal when the code lies in [de, ate], counted from `primeiro`.
template <class E> E porOrdem(int Codigo, int de, int ate, int primeiro, E padrao)
{
    // The cast does not check that the ordinal is a real member, so the range passed in has to
    // match the enum. With de = 1, ate = 12 and primeiro = 1, code 12 becomes ordinal 11, while 0
    // and 13 give padrao.
    return Codigo >= de && Codigo <= ate ? E(Codigo - primeiro) : padrao;
}
} // namespace

TdcTipoNFe GetTipoNFe(int Codigo) { return Codigo == 0 ? tnEntrada : tnSaida; }

TdcTipoEmissao GetTipoEmissaoNFe(int Codigo)
{
    // A switch rather than porOrdem, since the listed codes jump from 7 to 9; 1 and unlisted codes
    // give teNormal.
    switch (Codigo) {
    case 2: return teContingencia;
    case 3: return teSCAN;
    case 4: return teDPEC;
    case 5: return teFSDA;
    case 6: return teSVCAN;
    case 7: return teSVCRS;
    case 9: return teOffLine;
    default: return teNormal;
    }
}

// Only 0 selects production; any other value, even an unexpected one, goes to the test
// environment.
TdcTipoAmbiente GetTipoAmbienteNFe(int Codigo) { return Codigo == 0 ? taProducao : taHomologacao; }

TdcFinalidadeNFe GetFinalidadeNFe(int Codigo)
{
    switch (Codigo) {
    case 2: return fnComplementar;
    case 3: return fnAjuste;
    case 4: return fnDevolucao;
    default: return fnNormal;
    }
}

// Matching is exact and case-sensitive: "2b" or a padded "2B " gives ECFModRefVazio, which
// GetToEcfModRef turns into an empty string.
TdcECFModRef GetECFModeloReferencia(const QString& Codigo)
{
    if (Codigo == QLatin1String("2B"))
        return ECFModRef2B;
    if (Codigo == QLatin1String("2C"))
        return ECFModRef2C;
    if (Codigo == QLatin1String("2D"))
        return ECFModRef2D;
    return ECFModRefVazio;
}

TdcCRT GetCRT(int Codigo)
{
    return Codigo == 1 ? crtSimplesNacional : Codigo == 2 ? crtSimplesExcessoReceita : crtRegimeNormal;
}

// 11 (courier) and 12 (handcarry) too, as the layout's table has them since 4.00.
TdcTipoViaTransp GetTipoViaTransp(int Codigo) { return porOrdem(Codigo, 1, 12, 1, tvMaritima); }

TdcTipoIntermedio GetTipoIntermedio(int Codigo)
{
    return Codigo == 1 ? tiContaPropria : Codigo == 2 ? tiContaOrdem : tiEncomenda;
}

TdcOrigemMercadoria GetOrigemMercadoria(int Codigo)
{
    // Code 8 is left to the default, so 8 and an invalid code come out as the same member.
    return porOrdem(Codigo, 0, 7, 0, oeNacionalConteudoImportacaoSuperior70);
}

TdcDeterminacaoBaseIcms GetDeterminacaoBaseIcms(int Codigo) { return porOrdem(Codigo, 0, 2, 0, dbiValorOperacao); }

TdcDeterminacaoBaseIcmsST GetDeterminacaoBaseIcmsST(int Codigo) { return porOrdem(Codigo, 0, 4, 0, dbisPauta); }

TdcMotivoDesoneracaoICMS GetMotivoDesoneracaoICMS(int Codigo) { return porOrdem(Codigo, 1, 11, 1, mdiOrgaoFomento); }

TdcindISS GetIndISS(int Codigo) { return porOrdem(Codigo, 1, 6, 1, iiExigSuspProcessoAdm); }

TdcindIncentivo GetIndIncentivo(int Codigo) { return Codigo == 1 ? iiSim : iiNao; }

TdcRegTribISSQN GetRegTribISSQN(int Codigo) { return porOrdem(Codigo, 1, 6, 1, RTISSNenhum); }

TdcModalidadeFrete GetModalidadeFrete(int Codigo)
{
    switch (Codigo) {
    case 0: return mfContaEmitente;
    case 1: return mfContaDestinatario;
    case 2: return mfContaTerceiros;
    default: return mfSemFrete;
    }
}

TdcIndicadorProcesso GetIndicadorProcesso(int Codigo) { return porOrdem(Codigo, 0, 3, 0, ipOutros); }

TdcindIEDest GetIndicadorIE(int Codigo)
{
    return Codigo == 2 ? inIsento : Codigo == 9 ? inNaoContribuinte : inContribuinte;
}

TdcIndicadorPagamento GetIndicadorPagamento(int Codigo)
{
    // 0 and unknown codes mean ipVista. GetToIndPag returns the bare ordinal, so a round trip
    // needs ipVista, ipPrazo and ipOutras at ordinals 0, 1 and 2.
    return Codigo == 1 ? ipPrazo : Codigo == 2 ? ipOutras : ipVista;
}

int GetToTpNF(TTipoEmissaoNF Valor)
{
    switch (Valor) {
    case teSaida: return 1;
    case teEntrada: return 0;
    case teEntradaProdutos: return 2;
    }
    // Reached only by a value outside the three members; it then gets the same code as teSaida.
    return 1;
}

int GetToTipoEmissaoNF(TTipoEmissaoNF Valor) { return GetToTpNF(Valor); }
// Ordinal plus one is right only while the enum lists its members in code order without a gap: the
// member for code 9 has to sit at ordinal 8. The other plus-one writers below depend on the same
// rule.
int GetToTipoEmissao(TdcTipoEmissao Valor) { return int(Valor) + 1; }
int GetToFinNFe(TdcFinalidadeNFe Valor) { return int(Valor) + 1; }
int GetToIndPag(TdcIndicadorPagamento Valor) { return int(Valor); }

// 9 does not follow from the ordinal, so it is written apart; the default of GetModalidadeFrete
// brings it back to mfSemFrete.
int GetToModalidadeFrete(TdcModalidadeFrete Valor) { return Valor == mfSemFrete ? 9 : int(Valor); }

int GetToDestinoOperacao(TdcDestinoOperacao Valor) { return int(Valor) + 1; }
int GetToConsumidorFinal(TdcConsumidorFinal Valor) { return Valor == cfConsumidorFinal ? 1 : 0; }

int GetToPresencaComprador(TdcPresencaComprador Valor) { return Valor == pcOutros ? 9 : int(Valor); }

// -1 lies outside the 1..6 that GetRegTribISSQN accepts, so reading it back gives RTISSNenhum
// again.
int GetToRegTribISSQN(TdcRegTribISSQN Valor) { return Valor == RTISSNenhum ? -1 : int(Valor) + 1; }
int GetToIndicadorTotal(TdcIndicadorTotal Valor) { return Valor == itSomaTotalNFe ? 1 : 0; }
int GetToCRT(TdcCRT Valor) { return int(Valor) + 1; }

int GetToTipoViaTransp(TdcTipoViaTransp Valor) { return int(Valor) + 1; }

int GetToTipoIntermedio(TdcTipoIntermedio Valor) { return int(Valor) + 1; }

int GetToIndicadorIE(TdcindIEDest Valor)
{
    return Valor == inIsento ? 2 : Valor == inNaoContribuinte ? 9 : 1;
}

int GetToOrigemMercadoria(TdcOrigemMercadoria Valor) { return int(Valor); }
int GetToDeterminacaoBaseIcms(TdcDeterminacaoBaseIcms Valor) { return int(Valor); }
int GetToDeterminacaoBaseIcmsST(TdcDeterminacaoBaseIcmsST Valor) { return int(Valor); }

// The reason's code as the layout writes it (16 and 90 too).
int GetToMotivoDesoneracaoICMS(TdcMotivoDesoneracaoICMS Valor) { return MotivoDesoneracaoICMSParaStr(Valor).toInt(); }

int GetToIndISS(TdcindISS Valor) { return int(Valor) + 1; }
int GetToIndIncentivo(TdcindIncentivo Valor) { return Valor == iiSim ? 1 : 2; }

QString GetToEcfModRef(TdcECFModRef Valor)
{
    switch (Valor) {
    case ECFModRef2B: return QStringLiteral("2B");
    case ECFModRef2C: return QStringLiteral("2C");
    case ECFModRef2D: return QStringLiteral("2D");
    default: return QString();
    }
}

QString GetToCSTICMS(TdcCSTIcms Valor)
{
    static const char* const codigos[] = {"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70",
                                          "80", "81", "90", "11", "91", "42"};
    // Indexing by ordinal needs codigos in the enum's order up to cstRep41, whose "42" is at index
    // 16. The bound comes from the enum, not from the table's size, so a member inserted earlier
    // without its entry here would shift the codes and read past the end.
    const int i = int(Valor);
    if (i >= 0 && i <= int(cstRep41))
        return QLatin1String(codigos[i]);
    switch (Valor) { // the monophase fuel situations, read from suppliers' notes
    case cst02: return QStringLiteral("02");
    case cst15: return QStringLiteral("15");
    case cst53: return QStringLiteral("53");
    case cst61: return QStringLiteral("61");
    default: break;
    }
    return QString();   // cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60
}

QString GetToCSOSNIcms(TdcCSOSNIcms Valor)
{
    // Index 0 holds an empty text, so the first ordinal yields no code; "900" sits at index 10,
    // where csosn900 has to stay.
    static const char* const codigos[] = {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
    const int i = int(Valor);
    return i >= 0 && i <= int(csosn900) ? QLatin1String(codigos[i]) : QString();
}

QString GetToCSTIPI(TdcCstIpi Valor)
{
    // The order has to mirror the enum's, not the numeric one; sorting this list would pair
    // members with wrong codes.
    static const char* const codigos[] = {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"};
    const int i = int(Valor);
    return i >= 0 && i <= int(ipi55) ? QLatin1String(codigos[i]) : QString();
}

namespace {
// One table serves both PIS and COFINS, so both enums must declare their members in this order;
// ordinal 11, for instance, gives "51".
const char* const kCstPisCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                     "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                     "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
QString cstPisCofins(int i)
{
    return i >= 0 && i < int(sizeof(kCstPisCofins) / sizeof(*kCstPisCofins)) ? QLatin1String(kCstPisCofins[i]) : QString();
}
} // namespace

QString GetToCSTPis(TdcCstPis Valor) { return cstPisCofins(int(Valor)); }
QString GetToCSTCofins(TdcCstCofins Valor) { return cstPisCofins(int(Valor)); }

QString GetCSTICMSFormatado(const QString& CST)
{
    // The origin is the first character and the code the next two, so "011" becomes "010" and
    // "142" becomes "141".
    const QString codigo = CST.mid(1, 2);
    if (CST.size() >= 3) {
        if (codigo == QLatin1String("11"))
            return CST.left(1) + QStringLiteral("10");
        if (codigo == QLatin1String("42"))
            return CST.left(1) + QStringLiteral("41");
        if (codigo == QLatin1String("91"))
            return CST.left(1) + QStringLiteral("90");
    }
    return CST;
}

QString IntToStrPerfil(int Indice)
{
    return Indice == 0 ? QStringLiteral("A") : Indice == 1 ? QStringLiteral("B") : QStringLiteral("C");
}

// Inverse of IntToStrPerfil with the same catch-all: lower case or empty text gives 2, like "C".
int StrToIntPerfil(const QString& Perfil)
{
    return Perfil == QLatin1String("A") ? 0 : Perfil == QLatin1String("B") ? 1 : 2;
}

int GetTipoDocumento(int Codigo) { return Codigo == 2 ? 2 : 1; }

QString InformacaoAdicional(double vBCUFDest, double pFCPUFDest, double pICMSUFDest, double pICMSInter,
                            double pICMSInterPart, double vFCPUFDest, double vICMSUFDest, double vICMSUFRemet)
{
    // "R$ 0.00" and "0.00%": two places with the locale's decimal separator, no grouping.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    auto r = [&](double v) { return QStringLiteral("R$ ") + zel::texto::TextoNumero(v, 2, l); };
    auto p = [&](double v) { return zel::texto::TextoNumero(v, 2, l) + QLatin1Char('%'); };
    // Each closing bracket also starts the next label, so a value and its label must be moved
    // together; the values follow the parameter order.
    return QStringLiteral(" R$ BC ICMS UF Dest.: [") + r(vBCUFDest) + QStringLiteral("] % FCP UF Dest.: [") +
           p(pFCPUFDest) + QStringLiteral("] % UF Dest.: [") + p(pICMSUFDest) + QStringLiteral("] % Interestadual: [") +
           p(pICMSInter) + QStringLiteral("] % Partilha ICMS Inter.: [") + p(pICMSInterPart) +
           QStringLiteral("] R$ FCP UF Dest.: [") + r(vFCPUFDest) + QStringLiteral("] R$ Interestadual UF Destino: [") +
           r(vICMSUFDest) + QStringLiteral("] R$ Interestadual UF Remetente: [") + r(vICMSUFRemet) + QStringLiteral("]");
}

} // namespace TUtil
