#include "fiscal_toolkit/layout/conversao_nfe.h"

#include <iterator>
#include <utility>

namespace vorq {

namespace {

struct LinhaLayOut { const char* servico; TSchemaNFe schema; };
const LinhaLayOut kLayOuts[] = {
    {"NfeRecepcao", schNfe},           {"NfeRetRecepcao", schconsReciNFe},
    {"NfeCancelamento", schcancNFe},   {"NfeInutilizacao", schInutNFe},
    {"NfeConsultaProtocolo", schconsSitNFe}, {"NfeStatusServico", schconsStatServ},
    {"NfeConsultaCadastro", schconsCad}, {"RecepcaoEvento", schenvEvento},
    {"RecepcaoEvento", schenvEvento},  {"RecepcaoEvento", schenvEvento},
    {"NfeConsultaDest", schconsNFeDest}, {"NfeDownloadNF", schdownloadNFe},
    {"NfeAutorizacao", schNfe},        {"NfeRetAutorizacao", schretEnviNFe},
    {"AdministrarCSCNFCe", schadmCscNFCe}, {"NFeDistribuicaoDFe", schdistDFeInt},
    {"EventoEPEC", scheventoEPEC}};
constexpr int kNumLayOuts = int(std::size(kLayOuts));
static_assert(kNumLayOuts == LayNFCeEPEC + 1, "one row per layout");

const char* const kSchemas[] = {
    "schErro", "schNfe", "schcancNFe", "schInutNFe", "schEnvCCe", "schEnvEventoCancNFe", "schEnvConfRecebto",
    "schEnvEPEC", "schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schconsReciNFe",
    "schconsSitNFe", "schconsStatServ", "schconsCad", "schenvEvento", "schconsNFeDest", "schdownloadNFe",
    "schretEnviNFe", "schadmCscNFCe", "schdistDFeInt", "scheventoEPEC"};
constexpr int kNumSchemas = int(std::size(kSchemas));
static_assert(kNumSchemas == scheventoEPEC + 1, "one name per schema");

// Codes in the enumeration's own order; as CodigoParaValor, the last equal code wins.
int lerSequencia(bool& Ok, const QString& Codigo, std::initializer_list<const char*> codigos)
{
    Ok = false;
    int result = 0;
    int i = 0;
    for (const char* s : codigos) {
        if (QString::compare(Codigo, QLatin1StringView(s), Qt::CaseInsensitive) == 0) {
            result = i;
            Ok = true;
        }
        ++i;
    }
    return result;
}

QString escreverSequencia(int Valor, std::initializer_list<const char*> codigos)
{
    if (Valor < 0 || Valor >= int(codigos.size()))
        return {};
    return QString::fromUtf8(codigos.begin()[Valor]);
}

QString descricaoNumerada(int n, std::initializer_list<std::pair<int, const char*>> linhas, const char* outro)
{
    for (const auto& l : linhas)
        if (l.first == n)
            return QString::fromUtf8(l.second);
    return QString::number(n) + QString::fromUtf8(outro);
}

// The integer value of a text, 0 when it is no number.
int inteiroOuZero(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QString LayOutParaServico(TLayOut Valor)
{
    const int i = int(Valor);
    return (i >= 0 && i < kNumLayOuts) ? QString::fromLatin1(kLayOuts[i].servico) : QString();
}

TLayOut ServicoParaLayOut(bool& Ok, const QString& Servico)
{
    QStringList c;
    QList<int> v;
    for (int i = 0; i < kNumLayOuts; ++i) {
        c << QString::fromLatin1(kLayOuts[i].servico);
        v << i;
    }
    return TLayOut(CodigoParaValor(Ok, Servico, c, v));
}

TSchemaNFe LayOutParaSchema(TLayOut Valor)
{
    const int i = int(Valor);
    return (i >= 0 && i < kNumLayOuts) ? kLayOuts[i].schema : schErro;
}

QString SchemaParaStr(TSchemaNFe Valor)
{
    const int i = int(Valor);
    if (i < 0 || i >= kNumSchemas)
        return {};
    return QString::fromLatin1(kSchemas[i]).mid(3);
}

std::optional<TSchemaNFe> StrParaSchema(const QString& Texto)
{
    QString nome = Texto;
    const qsizetype p = nome.indexOf(QLatin1Char('_'));
    if (p >= 0)
        nome = nome.left(p);
    if (!nome.startsWith(QLatin1String("sch"), Qt::CaseSensitive))
        nome = QStringLiteral("sch") + nome;
    for (int i = 0; i < kNumSchemas; ++i)
        if (QString::compare(nome, QLatin1String(kSchemas[i]), Qt::CaseInsensitive) == 0)
            return TSchemaNFe(i);
    return std::nullopt;
}

TSchemaNFe StrParaSchema(bool& Ok, const QString& Texto)
{
    const auto s = StrParaSchema(Texto);
    Ok = s.has_value();
    return s.value_or(schErro);
}

QString ModeloDFParaStr(TdcModeloDF Valor) { return escreverSequencia(Valor, {"55", "65"}); }
TdcModeloDF StrParaModeloDF(bool& Ok, const QString& Codigo) { return TdcModeloDF(lerSequencia(Ok, Codigo, {"55", "65"})); }
QString ModeloDFParaPrefixo(TdcModeloDF Valor) { return Valor == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe"); }

double VersaoDFParaDbl(TdcVersaoDF Valor)
{
    switch (Valor) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    return 0;
}

TdcVersaoDF DblParaVersaoDF(bool& Ok, double Versao)
{
    Ok = true;
    // Slightly below the decimal 3.1 so that a version read as 3.10 always falls in ve310.
    constexpr double kLimite310 = 3.0999999999;
    if (Versao < 3)
        return ve200;
    if (Versao < kLimite310)
        return ve300;
    if (Versao < 4)
        return ve310;
    return ve400;
}

QString TipoNFeParaStr(TdcTipoNFe Valor) { return escreverSequencia(Valor, {"0", "1"}); }
TdcTipoNFe StrParaTipoNFe(bool& Ok, const QString& Codigo) { return TdcTipoNFe(lerSequencia(Ok, Codigo, {"0", "1"})); }
QString FinalidadeNFeParaStr(TdcFinalidadeNFe Valor) { return escreverSequencia(Valor, {"1", "2", "3", "4"}); }
TdcFinalidadeNFe StrParaFinalidadeNFe(bool& Ok, const QString& Codigo)
{
    return TdcFinalidadeNFe(lerSequencia(Ok, Codigo, {"1", "2", "3", "4"}));
}
QString IndicadorNFeParaStr(TdcIndicadorNFe Valor) { return escreverSequencia(Valor, {"0", "1", "2"}); }
TdcIndicadorNFe StrParaIndicadorNFe(bool& Ok, const QString& Codigo)
{
    return TdcIndicadorNFe(lerSequencia(Ok, Codigo, {"0", "1", "2"}));
}
QString TipoOperacaoParaStr(TdcTipoOperacao Valor) { return escreverSequencia(Valor, {"1", "2", "3", "0"}); }
TdcTipoOperacao StrParaTipoOperacao(bool& Ok, const QString& Codigo)
{
    return TdcTipoOperacao(lerSequencia(Ok, Codigo, {"1", "2", "3", "0"}));
}
QString CondicaoVeiculoParaStr(TdcCondicaoVeiculo Valor) { return escreverSequencia(Valor, {"1", "2", "3"}); }
TdcCondicaoVeiculo StrParaCondicaoVeiculo(bool& Ok, const QString& Codigo)
{
    return TdcCondicaoVeiculo(lerSequencia(Ok, Codigo, {"1", "2", "3"}));
}
QString TipoArmaParaStr(TdcTipoArma Valor) { return escreverSequencia(Valor, {"0", "1"}); }
TdcTipoArma StrParaTipoArma(bool& Ok, const QString& Codigo) { return TdcTipoArma(lerSequencia(Ok, Codigo, {"0", "1"})); }
QString IndEscalaParaStr(TdcIndEscala Valor) { return escreverSequencia(Valor, {"S", "N", ""}); }
TdcIndEscala StrParaIndEscala(bool& Ok, const QString& Codigo)
{
    return TdcIndEscala(lerSequencia(Ok, Codigo, {"S", "N", ""}));
}

QString TipoOperacaoParaDescricao(TdcTipoOperacao Valor)
{
    return escreverSequencia(Valor, {"1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA",
                                     "0-OUTROS"});
}

QString CondicaoVeiculoParaDescricao(TdcCondicaoVeiculo Valor)
{
    return escreverSequencia(Valor, {"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"});
}

QString TipoArmaParaDescricao(TdcTipoArma Valor)
{
    return escreverSequencia(Valor, {"0-USO PERMITIDO", "1-USO RESTRITO"});
}

QString RestricaoVeiculoParaDescricao(int tpRest)
{
    return descricaoNumerada(tpRest,
                             {{0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"},
                              {3, "3-RESERVA DE DOMÍNIO"}, {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"}},
                             "NÃO DEFINIDO");
}

QString EspecieVeiculoParaDescricao(int espVeic)
{
    return descricaoNumerada(espVeic,
                             {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"}, {3, "03-MISTO"}, {4, "04-CORRIDA"},
                              {5, "05-TRAÇÃO"}, {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}},
                             "NÃO DEFINIDA");
}

QString TipoVeiculoParaDescricao(int tpVeic)
{
    return descricaoNumerada(
        tpVeic,
        {{1, "01-BICICLETA"}, {2, "02-CICLOMOTOR"}, {3, "03-MOTONETA"}, {4, "04-MOTOCICLETA"}, {5, "05-TRICICLO"},
         {6, "06-AUTOMÓVEL"}, {7, "07-MICROONIBUS"}, {8, "08-ONIBUS"}, {9, "09-BONDE"}, {10, "10-REBOQUE"},
         {11, "11-SEMI-REBOQUE"}, {12, "12-CHARRETE"}, {13, "13-CAMIONETA"}, {14, "14-CAMINHÃO"},
         {15, "15-CARROÇA"}, {16, "16-CARRO DE MÃO"}, {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"},
         {19, "19-TRATOR DE ESTEIRAS"}, {20, "20-TRATOR MISTO"}, {21, "21-QUADRICICLO"},
         {22, "22-CHASSI/PLATAFORMA"}, {23, "23-CAMINHONETE"}, {24, "24-SIDE-CAR"}, {25, "25-UTILITÁRIO"},
         {26, "26-MOTOR-CASA"}},
        "NÃO DEFINIDO");
}

QString CorDenatranParaDescricao(const QString& cCorDENATRAN)
{
    static const std::pair<int, const char*> cores[] = {
        {1, "01-AMARELO"}, {2, "02-AZUL"},    {3, "03-BEGE"},    {4, "04-BRANCA"},   {5, "05-CINZA"},
        {6, "06-DOURADA"}, {7, "07-GRENÁ"},   {8, "08-LARANJA"}, {9, "09-MARROM"},   {10, "10-PRATA"},
        {11, "11-PRETA"},  {12, "12-ROSA"},   {13, "13-ROXA"},   {14, "14-VERDE"},   {15, "15-VERMELHA"},
        {16, "16-FANTASIA"}};
    const int n = inteiroOuZero(cCorDENATRAN);
    for (const auto& c : cores)
        if (c.first == n)
            return QString::fromUtf8(c.second);
    return cCorDENATRAN + QStringLiteral("NÃO DEFINIDA");
}

QString CombustivelParaDescricao(const QString& tpComb)
{
    static const std::pair<int, const char*> tipos[] = {
        {1, "01-ÁLCOOL"}, {2, "02-GASOLINA"}, {3, "03-DIESEL"}, {4, "04-GASOGÊNIO"}, {5, "05-GÁS METANO"},
        {6, "06-ELETRICO/F INTERNA"}, {7, "07-ELETRICO/F EXTERNA"}, {8, "08-GASOLINA/GNC"},
        {9, "09-ÁLCOOL/GNC"}, {10, "10-DIESEL / GNC"}, {11, "11-VIDE CAMPO OBSERVAÇÃO"}, {12, "12-ÁLCOOL/GNV"},
        {13, "13-GASOLINA/GNV"}, {14, "14-DIESEL/GNV"}, {15, "15-GÁS NATURAL VEICULAR"},
        {16, "16-ÁLCOOL/GASOLINA"}, {17, "17-GASOLINA/ÁLCOOL/GNV"}, {18, "18-GASOLINA/ELÉTRICO"}};
    const int n = inteiroOuZero(tpComb);
    for (const auto& t : tipos)
        if (t.first == n)
            return QString::fromUtf8(t.second);
    return tpComb + QStringLiteral("NÃO DEFINIDO");
}

QString CondicaoVINParaDescricao(const QString& VIN)
{
    if (VIN == QLatin1String("R"))
        return QStringLiteral("R-REMARCADO");
    if (VIN == QLatin1String("N"))
        return QStringLiteral("N-NORMAL");
    return QStringLiteral("NÃO DEFINIDA");
}

} // namespace vorq
