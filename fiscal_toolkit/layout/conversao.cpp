#include "fiscal_toolkit/layout/conversao.h"

#include <initializer_list>
#include <vector>
#include <utility>

namespace vorq {

QString ValorParaCodigo(int Valor, const QStringList& Codigos, const QList<int>& Valores)
{
    QString result;
    // Extra codes beyond the value array are never used.
    const qsizetype n = qMin(Codigos.size(), Valores.size());
    for (qsizetype i = 0; i < n; ++i)
        if (Valores[i] == Valor)
            result = Codigos[i];
    return result;
}

int CodigoParaValor(bool& Ok, const QString& Codigo, const QStringList& Codigos, const QList<int>& Valores)
{
    Ok = false;
    int result = Valores.isEmpty() ? 0 : Valores.first();
    const qsizetype n = qMin(Codigos.size(), Valores.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (QString::compare(Codigo, Codigos[i], Qt::CaseInsensitive) == 0) {
            result = Valores[i];
            Ok = true;
        }
    }
    return result;
}

namespace {

// The key of a short ASCII code without case: up to 7 characters in upper case and its length;
// 0 when the code is not one (then only CodigoParaValor can tell).
quint64 chaveDoCodigo(QStringView c)
{
    if (c.size() > 7)
        return 0;
    quint64 k = quint64(c.size() + 1) << 56;
    for (qsizetype i = 0; i < c.size(); ++i) {
        char16_t u = c[i].unicode();
        if (u >= 0x80)
            return 0;
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - (u'a' - u'A'));
        k |= quint64(u) << (8 * i);
    }
    return k;
}

// One conversion table: rows of (code, value) in order.
struct Tabela {
    QStringList codigos;
    QList<int> valores;
    // Per row the key of its code, when every code has one: a code read is then matched by key,
    // the same match as the case-blind comparison for ASCII text.
    std::vector<quint64> chaves;
    // What an empty code gives (an absent element's: most codes of a note are absent).
    bool okVazio = false;
    int valorVazio = 0;
    Tabela(std::initializer_list<std::pair<const char*, int>> linhas)
    {
        for (const auto& l : linhas) {
            codigos << QString::fromLatin1(l.first);
            valores << l.second;
        }
        Preparar();
    }
    void Preparar()
    {
        chaves.clear();
        for (const QString& c : std::as_const(codigos)) {
            const quint64 k = chaveDoCodigo(c);
            if (k == 0) {
                chaves.clear();
                break;
            }
            chaves.push_back(k);
        }
        valorVazio = procurar(okVazio, QString());
    }
    QString paraStr(int v) const { return ValorParaCodigo(v, codigos, valores); }
    int paraValor(bool& ok, const QString& c) const
    {
        if (c.isEmpty()) {
            ok = okVazio;
            return valorVazio;
        }
        return procurar(ok, c);
    }
    int procurar(bool& ok, const QString& c) const
    {
        bool ascii = true;
        for (const QChar ch : c)
            ascii = ascii && ch.unicode() < 0x80;
        if (chaves.empty() || codigos.size() != valores.size() || !ascii)
            return CodigoParaValor(ok, c, codigos, valores);
        // As CodigoParaValor: the last equal code wins, else the first value.
        const quint64 k = c.size() > 7 ? 0 : chaveDoCodigo(c);
        for (qsizetype i = chaves.size(); k != 0 && i-- > 0;)
            if (chaves[size_t(i)] == k) {
                ok = true;
                return valores[i];
            }
        ok = false;
        return valores.isEmpty() ? 0 : valores.first();
    }
};

// A table whose codes are "0", "1", ... or given texts in the enumeration's own order.
Tabela sequencia(std::initializer_list<const char*> codigos)
{
    Tabela t{};
    int i = 0;
    for (const char* c : codigos) {
        t.codigos << QString::fromLatin1(c);
        t.valores << i++;
    }
    t.Preparar();
    return t;
}

} // namespace

#define VORQ_PAR(Nome, Tipo, TABELA)                                                     \
    static const Tabela& tab##Nome() { static const Tabela t = TABELA; return t; }        \
    QString Nome##ParaStr(Tipo Valor) { return tab##Nome().paraStr(int(Valor)); }         \
    Tipo StrPara##Nome(bool& Ok, const QString& Codigo) { return Tipo(tab##Nome().paraValor(Ok, Codigo)); }

QString CodigoUFParaSigla(int Codigo)
{
    static const std::pair<int, const char*> ufs[] = {
        {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"}, {32, "ES"}, {52, "GO"},
        {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"}, {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"},
        {33, "RJ"}, {24, "RN"}, {43, "RS"}, {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"}};
    for (const auto& uf : ufs)
        if (uf.first == Codigo)
            return QString::fromLatin1(uf.second);
    return {};
}

// ---- Document codes ----
VORQ_PAR(TipoAmbiente, TdcTipoAmbiente, sequencia({"1", "2"}))
VORQ_PAR(TipoEmissao, TdcTipoEmissao, sequencia({"1", "2", "3", "4", "5", "6", "7", "8", "9"}))
VORQ_PAR(ProcessoEmissao, TdcProcessoEmissao, sequencia({"0", "1", "2", "3"}))
VORQ_PAR(TipoImpressao, TdcTipoImpressao, sequencia({"0", "1", "2", "3", "4", "5"}))
VORQ_PAR(IndicadorPagamento, TdcIndicadorPagamento, sequencia({"0", "1", "2"}))
VORQ_PAR(DestinoOperacao, TdcDestinoOperacao, sequencia({"1", "2", "3"}))
VORQ_PAR(ConsumidorFinal, TdcConsumidorFinal, sequencia({"0", "1"}))
VORQ_PAR(PresencaComprador, TdcPresencaComprador, sequencia({"0", "1", "2", "3", "4", "5", "9"}))
VORQ_PAR(IndIEDest, TdcindIEDest, sequencia({"1", "2", "9"}))
VORQ_PAR(ECFModRef, TdcECFModRef, sequencia({"", "2B", "2C", "2D"}))
VORQ_PAR(IndicadorTotal, TdcIndicadorTotal, (Tabela{{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}}))
VORQ_PAR(ModalidadeFrete, TdcModalidadeFrete, sequencia({"0", "1", "2", "3", "4", "9"}))
VORQ_PAR(IndicadorProcesso, TdcIndicadorProcesso, sequencia({"0", "1", "2", "3", "9"}))
VORQ_PAR(FormaPagamento, TdcFormaPagamento,
         sequencia({"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "90", "99"}))
VORQ_PAR(BandeiraCartao, TdcBandeiraCartao, sequencia({"01", "02", "03", "04", "05", "06", "07", "08", "09", "99"}))
VORQ_PAR(TpIntegra, TtpIntegra, sequencia({"", "1", "2"}))
VORQ_PAR(TipoViaTransp, TdcTipoViaTransp,
         sequencia({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}))
VORQ_PAR(TipoIntermedio, TdcTipoIntermedio, sequencia({"1", "2", "3"}))

QString ModalidadeFreteParaDescricao(TdcModalidadeFrete Valor)
{
    switch (Valor) {
    case mfContaEmitente: return QStringLiteral("0 - EMITENTE");
    case mfContaDestinatario: return QStringLiteral("1 - DEST/REM");
    case mfContaTerceiros: return QStringLiteral("2 - TERCEIROS");
    case mfSemFrete: return QStringLiteral("9 - SEM FRETE");
    default: return {};
    }
}

QString IndicadorProcessoParaDescricao(TdcIndicadorProcesso Valor)
{
    switch (Valor) {
    case ipSEFAZ: return QStringLiteral("SEFAZ");
    case ipJusticaFederal: return QStringLiteral("JUSTIÇA FEDERAL");
    case ipJusticaEstadual: return QStringLiteral("JUSTIÇA ESTADUAL");
    case ipSecexRFB: return QStringLiteral("SECEX / RFB");
    case ipOutros: return QStringLiteral("OUTROS");
    }
    return {};
}

// ---- Tax situation codes ----
VORQ_PAR(OrigemMercadoria, TdcOrigemMercadoria, sequencia({"0", "1", "2", "3", "4", "5", "6", "7", "8"}))

// Writing and reading the ICMS CST use different tables.
static const Tabela& tabCSTIcmsEscrita()
{
    static const Tabela t{{"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
                          {"41", cst41}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70},
                          {"80", cst80}, {"81", cst81}, {"90", cst90}, {"10", cstPart10}, {"90", cstPart90},
                          {"41", cstRep41}, {"90", cstICMSOutraUF}, {"SN", cstICMSSN}, {"60", cstRep60},
                          {"02", cst02}, {"15", cst15}, {"53", cst53}, {"61", cst61}};
    return t;
}
static const Tabela& tabCSTIcmsLeitura()
{
    static const Tabela t{{"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
                          {"41", cst41}, {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70},
                          {"80", cst80}, {"81", cst81}, {"90", cst90}, {"91", cstICMSOutraUF}, {"SN", cstICMSSN},
                          {"02", cst02}, {"15", cst15}, {"53", cst53}, {"61", cst61}};
    return t;
}
QString CSTIcmsParaStr(TdcCSTIcms Valor) { return tabCSTIcmsEscrita().paraStr(Valor); }
TdcCSTIcms StrParaCSTIcms(bool& Ok, const QString& Codigo)
{
    return TdcCSTIcms(tabCSTIcmsLeitura().paraValor(Ok, Codigo));
}

QString CSTIcmsParaIdGrupo(TdcCSTIcms Valor)
{
    switch (Valor) {
    case cst00: return QStringLiteral("02");
    case cst10: return QStringLiteral("03");
    case cst20: return QStringLiteral("04");
    case cst30: return QStringLiteral("05");
    case cst40: case cst41: case cst50: return QStringLiteral("06");
    case cst51: return QStringLiteral("07");
    case cst60: return QStringLiteral("08");
    case cst70: return QStringLiteral("09");
    case cst80: return QStringLiteral("10");
    case cst81: return QStringLiteral("11");
    case cst90: return QStringLiteral("12");
    case cstPart10: case cstPart90: return QStringLiteral("10a");
    case cstRep41: case cstRep60: return QStringLiteral("10b");
    default: return {};
    }
}

static const Tabela& tabCSOSNEscrita()
{
    static const Tabela t = sequencia({"0", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"});
    return t;
}
static const Tabela& tabCSOSNLeitura()
{
    static const Tabela t = sequencia({"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"});
    return t;
}
QString CSOSNIcmsParaStr(TdcCSOSNIcms Valor) { return tabCSOSNEscrita().paraStr(Valor); }
TdcCSOSNIcms StrParaCSOSNIcms(bool& Ok, const QString& Codigo)
{
    return TdcCSOSNIcms(tabCSOSNLeitura().paraValor(Ok, Codigo));
}

QString CSOSNIcmsParaGrupo(TdcCSOSNIcms Valor)
{
    switch (Valor) {
    case csosn101: return QStringLiteral("101");
    case csosn201: return QStringLiteral("201");
    case csosn202: case csosn203: return QStringLiteral("202");
    case csosn500: return QStringLiteral("500");
    case csosn900: return QStringLiteral("900");
    case csosn102: case csosn103: case csosn300: case csosn400: return QStringLiteral("102");
    default: return {};
    }
}

QString CSOSNIcmsParaIdGrupo(TdcCSOSNIcms Valor)
{
    switch (Valor) {
    case csosn101: return QStringLiteral("10c");
    case csosn201: return QStringLiteral("10e");
    case csosn202: case csosn203: return QStringLiteral("10f");
    case csosn500: return QStringLiteral("10g");
    case csosn900: return QStringLiteral("10h");
    case csosn102: case csosn103: case csosn300: case csosn400: return QStringLiteral("10d");
    default: return {};
    }
}

VORQ_PAR(DeterminacaoBaseIcms, TdcDeterminacaoBaseIcms, sequencia({"0", "1", "2", "3"}))
VORQ_PAR(DeterminacaoBaseIcmsST, TdcDeterminacaoBaseIcmsST, sequencia({"0", "1", "2", "3", "4", "5", "6"}))
VORQ_PAR(MotivoDesoneracaoICMS, TdcMotivoDesoneracaoICMS,
         sequencia({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"}))
VORQ_PAR(CstIpi, TdcCstIpi,
         sequencia({"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"}))
#define VORQ_CST_PIS_COFINS                                                                                   \
    sequencia({"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", \
               "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98",  \
               "99"})
VORQ_PAR(CstPis, TdcCstPis, VORQ_CST_PIS_COFINS)
VORQ_PAR(CstCofins, TdcCstCofins, VORQ_CST_PIS_COFINS)
// 4: a micro-entrepreneur (MEI) under the Simples Nacional, whose notes carry the Simples'
// situation codes (CSOSN): read as the Simples Nacional, written "1" (a value's last code).
VORQ_PAR(CRT, TdcCRT,
         (Tabela{{"", crtRegimeNormal}, {"4", crtSimplesNacional}, {"1", crtSimplesNacional},
                 {"2", crtSimplesExcessoReceita}, {"3", crtRegimeNormal}}))
VORQ_PAR(ISSQNcSitTrib, TdcISSQNcSitTrib, sequencia({"", "N", "R", "S", "I"}))
VORQ_PAR(IndISS, TdcindISS, sequencia({"1", "2", "3", "4", "5", "6", "7"}))
VORQ_PAR(IndIncentivo, TdcindIncentivo, sequencia({"1", "2"}))
VORQ_PAR(RegTribISSQN, TdcRegTribISSQN,
         (Tabela{{"0", RTISSNenhum}, {"1", RTISSMicroempresaMunicipal}, {"2", RTISSEstimativa},
                 {"3", RTISSSociedadeProfissionais}, {"4", RTISSCooperativa}, {"5", RTISSMEI}, {"6", RTISSMEEPP}}))

// ---- Events, queries and distribution ----
namespace {
struct Evento { const char* codigo; const char* nome; };
const Evento kEventos[] = {
    {"110110", "CCe"}, {"110111", "Cancelamento"}, {"210200", "Confirmacao"}, {"210210", "Ciencia"},
    {"210220", "Desconhecimento"}, {"210240", "NaoRealizada"}, {"110112", "Encerramento"}, {"110113", "EPEC"},
    {"110114", "IncCondutor"}, {"110160", "Multimodal"}, {"310620", "RegPassagem"}, {"510620", "RegPassagemBRId"},
    {"110140", "EPEC"}, {"610600", "RegCTe"}, {"610501", "RegPassagemNFeCancelado"},
    {"610550", "RegPassagemNFeRFID"}, {"610601", "CTeCancelado"}, {"610611", "MDFeCancelado"},
    {"990900", "VistoriaSuframa"}, {"111500", "PedProrrog1"}, {"111501", "PedProrrog2"},
    {"111502", "CanPedProrrog1"}, {"111503", "CanPedProrrog2"}, {"411500", "EventoFiscoPP1"},
    {"411501", "EventoFiscoPP2"}, {"411502", "EventoFiscoCPP1"}, {"411503", "EventoFiscoCPP2"},
    {"610500", "RegPassagemNFe"}, {"990910", "ConfInternalizacao"}, {"000000", "CTeAutorizado"},
    {"610610", "MDFeAutorizado"}, {"610110", "PrestDesacordo"}, {"110170", "GTV"}, {"310610", "MDFeAutorizado2"},
    {"110115", "NaoEmbarque"}};
constexpr int kNumEventos = int(sizeof(kEventos) / sizeof(kEventos[0]));
static_assert(kNumEventos == teNaoEmbarque + 1, "one row per event");
} // namespace

QString TpEventoParaStr(TdcTpEvento Valor)
{
    const int i = int(Valor);
    return (i >= 0 && i < kNumEventos) ? QString::fromLatin1(kEventos[i].codigo) : QString();
}

TdcTpEvento StrParaTpEvento(bool& Ok, const QString& Codigo)
{
    // Unlike the other pairs, the first equal code wins.
    for (int i = 0; i < kNumEventos; ++i) {
        if (QString::compare(Codigo, QLatin1String(kEventos[i].codigo), Qt::CaseInsensitive) == 0) {
            Ok = true;
            return TdcTpEvento(i);
        }
    }
    Ok = false;
    return teCCe;
}

QString TpEventoParaNome(TdcTpEvento Valor)
{
    const int i = int(Valor);
    return (i >= 0 && i < kNumEventos) ? QString::fromLatin1(kEventos[i].nome) : QString();
}

VORQ_PAR(TipoAutor, TdcTipoAutor, sequencia({"1", "2", "3", "5", "6", "9"}))
VORQ_PAR(IndOperacao, TdcIndOperacao, sequencia({"1", "2", "3"}))
VORQ_PAR(IndicadorEmissor, TdcIndicadorEmissor, sequencia({"0", "1"}))
VORQ_PAR(IndicadorContinuacao, TdcIndicadorContinuacao, sequencia({"0", "1"}))

TdcSituacaoManifDest StrParaSituacaoManifDest(bool& Ok, const QString& Codigo)
{
    static const Tabela t = sequencia({"0", "1", "2", "3", "4"});
    return TdcSituacaoManifDest(t.paraValor(Ok, Codigo));
}

TSituacaoDFe StrParaSituacaoDFe(bool& Ok, const QString& Codigo)
{
    static const Tabela t = sequencia({"1", "2", "3", "4"});
    return TSituacaoDFe(t.paraValor(Ok, Codigo));
}

TpcteModal StrParaModal(bool& Ok, const QString& Codigo)
{
    static const Tabela t = sequencia({"01", "02", "03", "04", "05", "06"});
    return TpcteModal(t.paraValor(Ok, Codigo));
}

} // namespace vorq
