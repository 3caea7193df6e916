#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/icms_escriturado.h"
#include "fiscal/valores_nota.h"

#include "platform/db/connection.h"

#include <initializer_list>

using zel::db::AbrirConsulta;
using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;

namespace {

std::unique_ptr<TDMPesquisaFiscal>& instancia()
{
    static std::unique_ptr<TDMPesquisaFiscal> dm;
    return dm;
}

// Document groups by model (NFE_MOD), as the fiscal books split them.
const char* const kGrupoN = "('01', '1B', '04', '55', '65')";
const char* const kGrupoNU = "('01', '1B', '04', '55', '65', '06', '28', '29')";
const char* const kGrupoNUTS =
    "('01', '1B', '04', '55', '65', '06', '28', '29', '07', '08', '8B', '09', '10', '11', '26', '27', '57', '21', '22')";
const char* const kGrupoTodos = "('01', '1B', '04', '55', '65', '02', '06', '28', '29', '07', '08', '8B', '09', '10', "
                                "'11', '26', '27', '57', '21', '22')";

// The IPI CSTs that count in the IPI assessment.
const char* const kCstIpi = "('00', '01', '02', '03', '04', '05', '49', '50', '51', '52', '53', '54', '55', '99')";

// Returns of goods under substitution (E210 VL_DEVOL_ST).
const char* const kCfopDevolucaoSt =
    "(1410, 1411, 1414, 1415, 1660, 1661, 1662, 2410, 2411, 2414, 2415, 2660, 2661, 2662)";

// First digit of the item's CFOP.
const char* const kDigitoCfop = "LEFT(CAST(I.NFI_CFOP AS CHAR), 1)";

QString txt(const char* s)
{
    return QString::fromLatin1(s);
}

struct Rotulo {
    const char* coluna;
    const char* rotulo;
};

void rotular(DataSet* ds, std::initializer_list<Rotulo> rotulos)
{
    // Declarations naming query columns only set their labels.
    for (const Rotulo& r : rotulos)
        ds->addField(QString::fromLatin1(r.coluna), FieldType::String, 0, QString::fromUtf8(r.rotulo));
}

DataSet* consulta(QObject* dono, const QString& sql = QString())
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    return ds;
}

void reabrir(DataSet* ds, const QVariantMap& params)
{
    ds->close();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
}

QVariantMap periodo(const QDate& DataInicial, const QDate& DataFinal)
{
    return {{QStringLiteral("DI"), DataInicial}, {QStringLiteral("DF"), DataFinal}};
}

QVariantMap mesAno(const QDate& d)
{
    return {{QStringLiteral("ANO"), d.year()}, {QStringLiteral("MES"), d.month()}};
}

} // namespace

TDMPesquisaFiscal::TDMPesquisaFiscal(QObject* parent) : QObject(parent)
{
    cdsNotaFiscal = consulta(this, SqlNotaFiscal() + QStringLiteral(" ORDER BY V.NFE_NNF DESC, V.NFE_ID DESC"));
    rotular(cdsNotaFiscal, {{"NFE_NNF", "Número"},
                            {"NFE_TPNF", "Tipo"},
                            {"NFE_DEMI", "Emissão"},
                            {"NFE_HEMI", "Hora Emissão"},
                            {"NFE_DSAIENT", "Saída/Entrada"},
                            {"NFE_CFOP", "CFOP"},
                            {"PRT_NOME", "Participante"},
                            {"NFE_STATUS_DESCRICAO", "Status"},
                            {"NFE_VALOR_TOTAL", "Valor Total"},
                            {"CNPJ_CPF", "CNPJ/CPF"}});

    // Each item whole, with what its editor reads of the product beside it: the note editor opens
    // an item from its row, works the note's totals out of the rows and puts a saved item back in
    // its row, with no read of its own.
    cdsNotaFiscalItem = consulta(
        this, QStringLiteral("SELECT I.*, P.id AS PTR_ID, P.nome AS PTR_NOME, P.codigo AS PTR_CODIGO_INTERNO, "
                             "I.NFI_UCOM AS UND_NOME, %1 FROM NOTA_FISCAL_ITEM I "
                             "LEFT JOIN MATERIA_PRIMA P ON P.id = I.NFI_PRD_ID WHERE I.NFI_NFE_ID = :NFI_NFE_ID "
                             "ORDER BY I.NFI_NITEM, I.NFI_ID")
                  .arg(TDMManutencaoFiscal::ColunasProdutoDoItem(QStringLiteral("I"), QStringLiteral("P"))));
    cdsNotaFiscalItem->setParam(QStringLiteral("NFI_NFE_ID"), -1);
    rotular(cdsNotaFiscalItem, {{"NFI_NITEM", "Item"},
                                {"PTR_CODIGO_INTERNO", "Cód. Produto"},
                                {"PTR_NOME", "Produto"},
                                {"NFI_NCM", "NCM"},
                                {"NFI_CFOP", "CFOP"},
                                {"NFI_ICMS_CST", "CST"},
                                {"NFI_ICMS_CSOSN", "CSOSN"},
                                {"UND_NOME", "Unidade"},
                                {"NFI_QCOM", "Quantidade"},
                                {"NFI_VUNCOM", "Valor Unitário"},
                                {"NFI_VPROD", "Valor Produto"},
                                {"NFI_ICMS_VBC", "Base ICMS"},
                                {"NFI_ICMS_VICMS", "Valor ICMS"},
                                {"NFI_IPI_VIPI", "Valor IPI"},
                                {"NFI_ICMS_PICMS", "Alíq. ICMS"},
                                {"NFI_IPI_PIPI", "Alíq. IPI"}});

    const QString carta = QStringLiteral(
        "SELECT NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_DATA, NCC_TEXTO, "
        "CASE WHEN NCC_STATUS = 'A' THEN 'Aberta' ELSE 'Enviada' END AS NCC_STATUS, NCC_PROTOCOLO "
        "FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_NFE_ID = :NCC_NFE_ID");
    cdsCartaCorrecao = consulta(this, carta + QStringLiteral(" ORDER BY NCC_SEQUENCIA"));
    cdsCartaCorrecaoPesquisar = consulta(this, carta + QStringLiteral(" AND NCC_STATUS = 'A' ORDER BY NCC_SEQUENCIA"));
    for (DataSet* ds : {cdsCartaCorrecao, cdsCartaCorrecaoPesquisar}) {
        ds->setParam(QStringLiteral("NCC_NFE_ID"), -1);
        rotular(ds, {{"NCC_SEQUENCIA", "Sequência"}, {"NCC_DATA", "Data"}, {"NCC_TEXTO", "Correção"},
                     {"NCC_STATUS", "Status"}, {"NCC_PROTOCOLO", "Protocolo"}});
    }

    cdsNotaFiscalInutilizacao = consulta(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_INUTILIZACAO ORDER BY NTI_ID DESC"));
    rotular(cdsNotaFiscalInutilizacao, {{"NTI_ANO", "Ano"},
                                        {"NTI_MODELO", "Modelo"},
                                        {"NTI_SERIE", "Série"},
                                        {"NTI_INICIAL", "Número Inicial"},
                                        {"NTI_FINAL", "Número Final"},
                                        {"NTI_JUSTIFICATIVA", "Justificativa"},
                                        {"NTI_PROTOCOLO", "Protocolo"},
                                        {"NTI_DATA_RECEBIMENTO", "Data Recebimento"},
                                        {"NFI_MOTIVO", "Motivo"},
                                        {"NFI_STATUS", "Status"}});

    cdsNfeItemImportar = new DataSet(this);
    cdsNfeItemImportar->addField(QStringLiteral("Item"), FieldType::Integer, 0, QStringLiteral("Item"));
    cdsNfeItemImportar->addField(QStringLiteral("CProd"), FieldType::String, 60, QStringLiteral("Cód. Prod. NF-e"));
    cdsNfeItemImportar->addField(QStringLiteral("XProd"), FieldType::String, 120, QStringLiteral("Descrição NF-e"));
    cdsNfeItemImportar->addField(QStringLiteral("UCom"), FieldType::String, 6, QStringLiteral("Unidade NF-e"));
    cdsNfeItemImportar->addField(QStringLiteral("QCom"), FieldType::Float, 0, QStringLiteral("Quant. NF-e"));
    cdsNfeItemImportar->addField(QStringLiteral("CodigoProduto"), FieldType::Integer, 0, QStringLiteral("Código"));
    cdsNfeItemImportar->addField(QStringLiteral("CodigoInternoProduto"), FieldType::String, 0,
                                 QStringLiteral("Código Interno"));
    cdsNfeItemImportar->addField(QStringLiteral("Nome"), FieldType::String, 100, QStringLiteral("Nome"));
    cdsNfeItemImportar->addField(QStringLiteral("Unidade"), FieldType::String, 6, QStringLiteral("Unidade"));
    cdsNfeItemImportar->addField(QStringLiteral("FatorConversao"), FieldType::Float, 0, QStringLiteral("Fator Conversão"));
    cdsNfeItemImportar->addField(QStringLiteral("QuantidadeOC"), FieldType::Float, 0, QStringLiteral("QuantidadeOC"));
    cdsNfeItemImportar->addField(QStringLiteral("NCM"), FieldType::String, 8, QStringLiteral("NCM"));
    cdsNfeItemImportar->addField(QStringLiteral("CEST"), FieldType::String, 7, QStringLiteral("CEST"));
    cdsNfeItemImportar->createDataSet();

    // Fiscal-book rows (read here; the fiscal data module's datasets edit them).
    const QString ajuste = QStringLiteral("LEFT JOIN SPED_AJUSTE_APURACAO_ICMS A ON A.AAI_ID = ");
    cdsE111 = consulta(this, QStringLiteral("SELECT E.*, A.AAI_CODIGO, A.AAI_DESCRICAO FROM SPED_E111 E ") + ajuste +
                                 QStringLiteral("E.E11_AAI_ID WHERE E.E11_ANO = :ANO AND E.E11_MES = :MES ORDER BY E.E11_ID"));
    cdsE112 = consulta(this, QStringLiteral("SELECT * FROM SPED_E112 WHERE E12_E11_ID = :E12_E11_ID ORDER BY E12_ID"));
    cdsE113 = consulta(this, QStringLiteral("SELECT E.*, P.PRT_NOME, M.codigo AS PTR_CODIGO_INTERNO, M.nome AS PTR_NOME "
                                            "FROM SPED_E113 E LEFT JOIN PARTICIPANTE P ON P.PRT_ID = E.E13_PRT_ID "
                                            "LEFT JOIN materia_prima M ON M.id = E.E13_PTR_ID "
                                            "WHERE E.E13_E11_ID = :E13_E11_ID ORDER BY E.E13_ID"));
    cdsE116 = consulta(this, QStringLiteral("SELECT E.*, S.SIR_CODIGO, S.SIR_DESCRICAO FROM SPED_E116 E "
                                            "LEFT JOIN SPED_OBRIGACAO_ICMS_RECOLHER S ON S.SIR_ID = E.E16_SIR_ID "
                                            "WHERE E.E16_MES = :MES AND E.E16_ANO = :ANO ORDER BY E.E16_ID"));
    cdsE210 = consulta(this, QStringLiteral("SELECT * FROM SPED_E210 WHERE E210_MES = :MES AND E210_ANO = :ANO "
                                            "ORDER BY E210_ID"));
    cdsE220 = consulta(this, QStringLiteral("SELECT E.*, A.AAI_CODIGO, A.AAI_DESCRICAO FROM SPED_E220 E ") + ajuste +
                                 QStringLiteral("E.E220_AAI_ID WHERE E.E220_UF = :UF AND E.E220_ANO = :ANO "
                                                "AND E.E220_MES = :MES ORDER BY E.E220_ID"));
    cdsE230 = consulta(this, QStringLiteral("SELECT * FROM SPED_E230 WHERE E230_E220_ID = :E230_E220_ID ORDER BY E230_ID"));
    cdsE240 = consulta(this, QStringLiteral("SELECT E.*, P.PRT_NOME, M.codigo AS PTR_CODIGO_INTERNO, M.nome AS PTR_NOME "
                                            "FROM SPED_E240 E LEFT JOIN PARTICIPANTE P ON P.PRT_ID = E.E240_PRT_ID "
                                            "LEFT JOIN materia_prima M ON M.id = E.E240_PTR_ID "
                                            "WHERE E.E240_E220_ID = :E240_E220_ID ORDER BY E.E240_ID"));
    cdsE250 = consulta(this, QStringLiteral("SELECT E.*, S.SIR_CODIGO, S.SIR_DESCRICAO FROM SPED_E250 E "
                                            "LEFT JOIN SPED_OBRIGACAO_ICMS_RECOLHER S ON S.SIR_ID = E.E250_SIR_ID "
                                            "WHERE E.E250_UF = :UF AND E.E250_ANO = :ANO AND E.E250_MES = :MES "
                                            "ORDER BY E.E250_ID"));
    cdsE530 = consulta(this, QStringLiteral("SELECT E.*, A.AIP_CODIGO, A.AIP_DETALHAMENTO FROM SPED_E530 E "
                                            "LEFT JOIN SPED_AJUSTE_APURACAO_IPI A ON A.AIP_ID = E.E530_AIP_ID "
                                            "WHERE E.E530_ANO = :ANO AND E.E530_MES = :MES ORDER BY E.E530_ID"));
    cdsE510Pesquisa = consulta(this, QStringLiteral("SELECT * FROM SPED_E510 WHERE E510_ANO = :ANO AND E510_MES = :MES "
                                                    "ORDER BY E510_ID"));
    // Each item's amounts at the cents its NF-e writes, as C190 adds them, over the period's notes
    // of every kind (the company's own and the suppliers'); the accounting value is the item's part
    // of the note's total, whatever part of it the IPI is charged on.
    cdsE510 = consulta(this, QStringLiteral("SELECT I.NFI_CFOP AS CFOP, I.NFI_IPI_CST AS CST_IPI, "
                                            "SUM(%5) AS VL_CONT_IPI, SUM(%1) AS VL_BC_IPI, SUM(%2) AS VL_IPI "
                                            "FROM NOTA_FISCAL N INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                            "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF IN (0, 1, 2) AND N.NFE_MOD IN %3 "
                                            "AND COALESCE(N.NFE_FINNFE, 0) <> 2 AND I.NFI_IPI_CST IN %4 "
                                            "AND N.NFE_DATA_REGISTRO BETWEEN :DE AND :ATE "
                                            "GROUP BY I.NFI_CFOP, I.NFI_IPI_CST ORDER BY I.NFI_CFOP, I.NFI_IPI_CST")
                                 .arg(zel::fiscal::SqlValorItem(QStringLiteral("NFI_IPI_VBC")),
                                      zel::fiscal::SqlValorItem(QStringLiteral("NFI_IPI_VIPI")), txt(kGrupoN),
                                      txt(kCstIpi), zel::fiscal::SqlValorNota()));
    const QString ajustesUf = QStringLiteral("SELECT * FROM SPED_AJUSTE_APURACAO_ICMS WHERE AAI_UF = :AAI_UF ORDER BY AAI_CODIGO");
    cdsSPEDAjusteApuracaoICMS = consulta(this, ajustesUf);
    cdsSPEDAjusteApuracaoE220 = consulta(this, ajustesUf);

    cdsProdutoInventario = consulta(
        this, QStringLiteral(
                  "SELECT P.PTR_ID, P.PTR_ID_UNIDADE_PRODUTO, P.PTR_GTIN, P.PTR_CODIGO_INTERNO, P.PTR_NOME, "
                  "CAST((SELECT COALESCE(SUM(COALESCE(m.entrada_fisico, 0) - COALESCE(m.saida_fisico, 0)), 0) "
                  "FROM estoque_movimento m WHERE m.id_produto = P.PTR_ID AND m.data < :ATE) AS DECIMAL(15,4)) "
                  "AS PTR_QTD_ESTOQUE, P.PTR_VALOR_VENDA FROM PRODUTO_SERVICO P ORDER BY P.PTR_NOME, P.PTR_ID"));
}

TDMPesquisaFiscal::~TDMPesquisaFiscal() = default;

QString TDMPesquisaFiscal::SqlNotaFiscal()
{
    return QStringLiteral(
        "SELECT V.NFE_ID, V.NFE_NNF, "
        "CAST(CASE V.NFE_TPNF WHEN 0 THEN 'Entrada' WHEN 1 THEN 'Saída' ELSE 'Ent. Prod.' END AS CHAR(19)) AS NFE_TPNF, "
        "V.NFE_DEMI, V.NFE_HEMI, V.NFE_DSAIENT, V.NFE_CFOP, P.PRT_NOME, V.NFE_CHAVE, V.NFE_FINNFE, V.NFE_IDDEST, "
        "V.NFE_MOD, V.NFE_SERIE, V.NFE_TPEMIS, V.NFE_DHCONT, V.NFE_XJUST, V.NFE_TPNF AS NFE_TPNF_TIPO, V.NFE_STATUS, "
        "P.PRT_ID, CAST(CASE V.NFE_STATUS WHEN 'F' THEN 'Faturada' WHEN 'D' THEN 'Denegada' WHEN 'C' THEN 'Cancelada' "
        "WHEN 'I' THEN 'Inutilizada' ELSE 'Aberta' END AS CHAR(11)) AS NFE_STATUS_DESCRICAO, "
        "V.NFE_TPNF AS NFE_TPNF_INT, V.NFE_DATA_REGISTRO, V.NFE_VALOR_TOTAL, "
        "CASE WHEN P.PRT_TIPO_PESSOA = 'F' THEN P.PRT_CPF ELSE P.PRT_CNPJ END AS CNPJ_CPF, V.NFE_TIPO_CADASTRO "
        "FROM VIEW_NOTA_FISCAL V LEFT JOIN PARTICIPANTE P ON P.PRT_ID = V.NFE_PRT_ID WHERE 1 = 1");
}

void TDMPesquisaFiscal::CarregarNotaFiscal(const QString& Condicao, const QVariantMap& Parametros)
{
    cdsNotaFiscal->close();
    cdsNotaFiscal->setSql(SqlNotaFiscal() + Condicao + QStringLiteral(" ORDER BY V.NFE_NNF DESC, V.NFE_ID DESC"));
    cdsNotaFiscal->clearParams();
    reabrir(cdsNotaFiscal, Parametros);
}

void TDMPesquisaFiscal::CarregarNotaFiscalItem(int CodigoNotaFiscal)
{
    reabrir(cdsNotaFiscalItem, {{QStringLiteral("NFI_NFE_ID"), CodigoNotaFiscal}});
}

void TDMPesquisaFiscal::CarregarCartaCorrecao(int CodigoNotaFiscal)
{
    reabrir(cdsCartaCorrecao, {{QStringLiteral("NCC_NFE_ID"), CodigoNotaFiscal}});
}

void TDMPesquisaFiscal::CarregarCartaCorrecaoPesquisar(int CodigoNotaFiscal)
{
    reabrir(cdsCartaCorrecaoPesquisar, {{QStringLiteral("NCC_NFE_ID"), CodigoNotaFiscal}});
}

void TDMPesquisaFiscal::CarregarNotaFiscalInutilizacao()
{
    reabrir(cdsNotaFiscalInutilizacao, {});
}

QString TDMPesquisaFiscal::GetNotaFiscalStatus(int Identificador)
{
    return Query::scalar(QStringLiteral("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = :ID"),
                         {{QStringLiteral("ID"), Identificador}})
        .toString();
}

double TDMPesquisaFiscal::valor(const QString& sql, const QVariantMap& params) const
{
    return Query::scalar(sql, params).toDouble();
}

// --- IPI assessment ------------------------------------------------------------------------------

namespace {

// The item IPI of the period's authorised notes that count for the IPI book, CFOPs by first digit,
// each item at the cents its NF-e writes (as C190 adds it).
QString sqlIpi(const char* digitos)
{
    return QStringLiteral("SELECT COALESCE(SUM(%5), 0) FROM NOTA_FISCAL N "
                          "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                          "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF IN (0, 1, 2) AND N.NFE_MOD IN %1 "
                          "AND COALESCE(N.NFE_FINNFE, 0) <> 2 AND I.NFI_IPI_CST IN %2 AND %3 IN %4 "
                          "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF")
        .arg(txt(kGrupoN), txt(kCstIpi), txt(kDigitoCfop), txt(digitos), zel::fiscal::SqlValorItem(QStringLiteral("NFI_IPI_VIPI")));
}

// An item's amount as the EFD's records carry it: the ICMS and the ICMS ST with the poverty fund's
// addition to each (FCP, FCP ST), as C170 and C190 write them; any other column as written.
QString valorEfd(const char* coluna)
{
    const auto v = [](const char* c) { return zel::fiscal::SqlValorItem(QLatin1String(c)); };
    if (qstrcmp(coluna, "NFI_ICMS_VICMS") == 0)
        return QStringLiteral("(%1 + %2)").arg(v("NFI_ICMS_VICMS"), v("NFI_ICMS_VFCP"));
    if (qstrcmp(coluna, "NFI_ICMS_VICMSST") == 0)
        return QStringLiteral("(%1 + %2)").arg(v("NFI_ICMS_VICMSST"), v("NFI_ICMS_VFCPST"));
    return v(coluna);
}
// The items with substitution ICMS (or its fund's addition).
const char* const kComST = "(COALESCE(I.NFI_ICMS_VICMSST, 0) + COALESCE(I.NFI_ICMS_VFCPST, 0)) > 0";

// An item amount (valor, an expression on the items, alias I, and their note, alias N) summed over
// the period's authorised notes: direction, models, the CFOP left out and whether the note is
// extemporaneous. Each item at the cents its NF-e writes, as C190 adds it, so that E110 agrees
// with the file's own records.
QString sqlIcms(const QString& valor, const char* tipos, const char* modelos, int cfopFora, bool extemporanea)
{
    return QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM NOTA_FISCAL N "
                          "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                          "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF IN %2 AND N.NFE_MOD IN %3 "
                          "AND COALESCE(I.NFI_CFOP, 0) <> %4 AND %5 "
                          "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF")
        .arg(valor, txt(tipos), txt(modelos), QString::number(cfopFora),
             extemporanea ? QStringLiteral("N.NFE_EXTEPORANEA = 'S'")
                          : QStringLiteral("COALESCE(N.NFE_EXTEPORANEA, 'N') <> 'S'"));
}

// The E111 values of a month whose adjustment code has position 3 = '0' and position 4 = p4.
QString sqlE111(char p4)
{
    return QStringLiteral("SELECT COALESCE(SUM(COALESCE(E.E11_VALOR, 0)), 0) FROM SPED_E111 E "
                          "INNER JOIN SPED_AJUSTE_APURACAO_ICMS A ON A.AAI_ID = E.E11_AAI_ID "
                          "WHERE E.E11_ANO = :ANO AND E.E11_MES = :MES AND SUBSTRING(A.AAI_CODIGO, 3, 1) = '0' "
                          "AND SUBSTRING(A.AAI_CODIGO, 4, 1) = '%1'")
        .arg(QLatin1Char(p4));
}

// The E220 values of a state and month whose code has position 3 = '1' and position 4 in p4s.
QString sqlE220(const char* p4s)
{
    return QStringLiteral("SELECT COALESCE(SUM(COALESCE(E.E220_VALOR, 0)), 0) FROM SPED_E220 E "
                          "INNER JOIN SPED_AJUSTE_APURACAO_ICMS A ON A.AAI_ID = E.E220_AAI_ID "
                          "WHERE E.E220_UF = :UF AND E.E220_ANO = :ANO AND E.E220_MES = :MES "
                          "AND SUBSTRING(A.AAI_CODIGO, 3, 1) = '1' AND SUBSTRING(A.AAI_CODIGO, 4, 1) IN %1")
        .arg(txt(p4s));
}

// Substitution ICMS (> 0) of the period's authorised notes with the participant in state :UF (a
// participant without a state is in no state's sums).
QString sqlSt(const char* tipos, const char* modelos, const QString& condicaoCfop, const char* extemporanea)
{
    return QStringLiteral("SELECT COALESCE(SUM(%5), 0) FROM NOTA_FISCAL N "
                          "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                          "LEFT JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                          "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF IN %1 AND N.NFE_MOD IN %2 AND %3 AND %4 "
                          "AND %6 AND P.PRT_ESTADO = :UF "
                          "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF")
        .arg(txt(tipos), txt(modelos), condicaoCfop, txt(extemporanea), valorEfd("NFI_ICMS_VICMSST"), txt(kComST));
}

const char* const kNaoExtemporanea = "COALESCE(N.NFE_EXTEPORANEA, 'N') <> 'S'";
const char* const kExtemporanea = "N.NFE_EXTEPORANEA = 'S'";

} // namespace

double TDMPesquisaFiscal::GetSpedE520VL_SD_ANT_IPI(const QDate& DataInicial, const QDate&)
{
    return valor(QStringLiteral("SELECT COALESCE(SUM(E510_VALOR), 0) FROM SPED_E510 WHERE E510_ANO = :ANO AND E510_MES = :MES"),
                 mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSpedE520VL_DEB_IPI(const QDate& DataInicial, const QDate& DataFinal)
{
    return valor(sqlIpi("('5', '6')"), periodo(DataInicial, DataFinal));
}

double TDMPesquisaFiscal::GetSpedE520VL_CRED_IPI(const QDate& DataInicial, const QDate& DataFinal)
{
    return valor(sqlIpi("('1', '2', '3')"), periodo(DataInicial, DataFinal));
}

double TDMPesquisaFiscal::GetSpedE520VL_OC_IPI(const QDate& DataInicial, const QDate&)
{
    return valor(QStringLiteral("SELECT COALESCE(SUM(E530_VL_AJ), 0) FROM SPED_E530 WHERE E530_ANO = :ANO "
                                "AND E530_MES = :MES AND E530_IND_AJ = 1"),
                 mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSpedE520VL_OD_IPI(const QDate& DataInicial, const QDate&)
{
    return valor(QStringLiteral("SELECT COALESCE(SUM(E530_VL_AJ), 0) FROM SPED_E530 WHERE E530_ANO = :ANO "
                                "AND E530_MES = :MES AND E530_IND_AJ = 0"),
                 mesAno(DataInicial));
}

// --- ICMS assessment -----------------------------------------------------------------------------

double TDMPesquisaFiscal::GetSpedE110VL_TOT_DEBITOS(const QDate& DataInicial, const QDate& DataFinal)
{
    return valor(sqlIcms(valorEfd("NFI_ICMS_VICMS"), "(1)", kGrupoTodos, 5605, false), periodo(DataInicial, DataFinal));
}

double TDMPesquisaFiscal::GetSpedE110VL_TOT_CREDITOS(const QDate& DataInicial, const QDate& DataFinal)
{
    // The credit each entry's item gives the company, as C170 and C190 book it.
    const QString credito = zel::fiscal::SqlIcmsDoItem(zel::fiscal::EmpresaNoSimplesNacional()).icms;
    return valor(sqlIcms(credito, "(0, 2)", kGrupoNUTS, 1605, false), periodo(DataInicial, DataFinal));
}

double TDMPesquisaFiscal::GetSpedE110VL_TOT_AJ_DEBITOS(const QDate& DataInicial, const QDate&)
{
    return valor(sqlE111('0'), mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSpedE110VL_ESTORNOS_CRED(const QDate& DataInicial, const QDate&)
{
    return valor(sqlE111('1'), mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSpedE110VL_TOT_AJ_CREDITOS(const QDate& DataInicial, const QDate&)
{
    return valor(sqlE111('2'), mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSpedE110VL_ESTORNOS_DEB(const QDate& DataInicial, const QDate&)
{
    return valor(sqlE111('3'), mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSpedE110VL_TOT_DED(const QDate& DataInicial, const QDate&)
{
    return valor(sqlE111('4'), mesAno(DataInicial));
}

double TDMPesquisaFiscal::GetSped110DEB_ESP(const QDate& DataInicial, const QDate& DataFinal)
{
    const double notas =
        valor(sqlIcms(valorEfd("NFI_ICMS_VICMS"), "(1)", kGrupoTodos, 5605, true), periodo(DataInicial, DataFinal));
    const double ajustes = valor(sqlE111('5'), {{QStringLiteral("ANO"), DataInicial.year()},
                                                {QStringLiteral("MES"), DataFinal.month()}});
    return notas + ajustes;
}

double TDMPesquisaFiscal::GetSped110VL_SLD_CREDOR_ANT(const QDate& DataInicial, const QDate&)
{
    return valor(QStringLiteral("SELECT COALESCE(SUM(E10_VALOR), 0) FROM SPED_E110 WHERE E10_ANO = :ANO AND E10_MES = :MES"),
                 mesAno(DataInicial));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedE111(const QDate& DataInicial, const QDate&)
{
    return AbrirConsulta(QStringLiteral("SELECT E.*, A.* FROM SPED_E111 E LEFT JOIN SPED_AJUSTE_APURACAO_ICMS A "
                                        "ON A.AAI_ID = E.E11_AAI_ID WHERE E.E11_ANO = :ANO AND E.E11_MES = :MES "
                                        "ORDER BY E.E11_ID"),
                         mesAno(DataInicial));
}

// --- ICMS substitution assessment ----------------------------------------------------------------

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedE200(const QDate& Inicial, const QDate& Final)
{
    // Only real states: a participant without one has no ST assessment to be filed under (see
    // GetSpedE200SemEstado).
    return AbrirConsulta(QStringLiteral("SELECT DISTINCT P.PRT_ESTADO AS ESTADO "
                                        "FROM NOTA_FISCAL N INNER JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                                        "WHERE N.NFE_STATUS = 'F' AND N.NFE_MOD IN %1 AND TRIM(P.PRT_ESTADO) <> '' "
                                        "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF AND EXISTS (SELECT 1 FROM "
                                        "NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = N.NFE_ID AND %2) "
                                        "ORDER BY ESTADO")
                             .arg(txt(kGrupoNU), txt(kComST)),
                         periodo(Inicial, Final));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedE200SemEstado(const QDate& Inicial, const QDate& Final)
{
    return AbrirConsulta(QStringLiteral("SELECT N.NFE_PRT_ID AS PRT_ID, MAX(P.PRT_NOME) AS PRT_NOME, "
                                        "SUM(%2) AS VL_ICMS_ST "
                                        "FROM NOTA_FISCAL N INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                        "LEFT JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                                        "WHERE N.NFE_STATUS = 'F' AND N.NFE_MOD IN %1 AND %3 "
                                        "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF "
                                        "AND COALESCE(TRIM(P.PRT_ESTADO), '') = '' "
                                        "GROUP BY N.NFE_PRT_ID ORDER BY N.NFE_PRT_ID")
                             .arg(txt(kGrupoNU), valorEfd("NFI_ICMS_VICMSST"), txt(kComST)),
                         periodo(Inicial, Final));
}

namespace {
QVariantMap periodoUf(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    QVariantMap p = periodo(DataInicial, DataFinal);
    p.insert(QStringLiteral("UF"), UF);
    return p;
}
QVariantMap mesAnoUf(int ano, int mes, const QString& UF)
{
    return {{QStringLiteral("ANO"), ano}, {QStringLiteral("MES"), mes}, {QStringLiteral("UF"), UF}};
}
} // namespace

double TDMPesquisaFiscal::GetSpedE210SLD_CRED_ANT_ST(const QDate& DataInicial, const QDate&, const QString& UF)
{
    return valor(QStringLiteral("SELECT COALESCE(SUM(E210_VALOR), 0) FROM SPED_E210 WHERE E210_UF = :UF "
                                "AND E210_ANO = :ANO AND E210_MES = :MES"),
                 mesAnoUf(DataInicial.year(), DataInicial.month(), UF));
}

double TDMPesquisaFiscal::GetSpedE210VL_DEVOL_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    return valor(sqlSt("(0, 2)", kGrupoN, QStringLiteral("I.NFI_CFOP IN ") + txt(kCfopDevolucaoSt), kNaoExtemporanea),
                 periodoUf(DataInicial, DataFinal, UF));
}

double TDMPesquisaFiscal::GetSpedE210VL_RESSARC_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    return valor(sqlSt("(0, 2)", kGrupoN, QStringLiteral("I.NFI_CFOP IN (1603, 2603)"), kNaoExtemporanea),
                 periodoUf(DataInicial, DataFinal, UF));
}

double TDMPesquisaFiscal::GetSpedE210VL_OUT_CRED_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    const double devolucoes =
        valor(sqlSt("(0, 2)", kGrupoN,
                    QStringLiteral("I.NFI_CFOP IN %1 AND %2 IN ('1', '2')").arg(txt(kCfopDevolucaoSt), txt(kDigitoCfop)),
                    kNaoExtemporanea),
              periodoUf(DataInicial, DataFinal, UF));
    return devolucoes + valor(sqlE220("('2', '3')"), mesAnoUf(DataInicial.year(), DataInicial.month(), UF));
}

double TDMPesquisaFiscal::GetSpedE210VL_RETENCAO_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    return valor(sqlSt("(1)", kGrupoNU, txt(kDigitoCfop) + QStringLiteral(" IN ('5', '6')"), kNaoExtemporanea),
                 periodoUf(DataInicial, DataFinal, UF));
}

double TDMPesquisaFiscal::GetSpedE210VL_OUT_DEB_ST(const QDate& DataInicial, const QDate&, const QString& UF)
{
    return valor(sqlE220("('0', '1')"), mesAnoUf(DataInicial.year(), DataInicial.month(), UF));
}

double TDMPesquisaFiscal::GetSpedE210VL_DEDUCOES_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    return valor(sqlE220("('4')"), mesAnoUf(DataFinal.year(), DataInicial.month(), UF));
}

double TDMPesquisaFiscal::GetSpedE210DEB_ESP_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF)
{
    const double notas = valor(sqlSt("(1)", kGrupoNU, QStringLiteral("1 = 1"), kExtemporanea),
                               periodoUf(DataInicial, DataFinal, UF));
    return notas + valor(sqlE220("('5')"), mesAnoUf(DataInicial.year(), DataInicial.month(), UF));
}

// --- fiscal-book documents -----------------------------------------------------------------------

bool TDMPesquisaFiscal::GetPossuiMovimentacao(const QDate& DataInicial, const QDate& DataFinal)
{
    // The receipt of a voided range is a date and time: the whole last day counts.
    const QVariantMap p = {{QStringLiteral("DI"), DataInicial},
                           {QStringLiteral("DF"), DataFinal},
                           {QStringLiteral("DI2"), QDateTime(DataInicial, QTime(0, 0))},
                           {QStringLiteral("DF2"), QDateTime(DataFinal.addDays(1), QTime(0, 0))}};
    const bool notas = Query::scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM NOTA_FISCAL "
                                                    "WHERE NFE_STATUS IN ('F', 'C', 'D') AND NFE_DATA_REGISTRO BETWEEN :DI "
                                                    "AND :DF) OR EXISTS (SELECT 1 FROM NOTA_FISCAL_INUTILIZACAO WHERE "
                                                    "NTI_DATA_RECEBIMENTO >= :DI2 AND NTI_DATA_RECEBIMENTO < :DF2) "
                                                    "THEN 1 ELSE 0 END"),
                                     p)
                           .toInt() == 1;
    if (notas)
        return true;
    // February's file carries the inventory, so any product makes the period worth a file.
    return DataInicial.month() == 2 &&
           Query::scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTO_SERVICO")).toInt() > 0;
}

namespace {

// The documents of C100 among the notes (alias N) the condition picks, in the order C100 lists them;
// the note's id last, so that notes of the same number and date keep one order in every reading.
QString condicaoC100(const QString& condicao)
{
    return QStringLiteral("N.NFE_MOD IN %1 AND N.NFE_STATUS IN ('F', 'C', 'D', 'I') AND %2").arg(txt(kGrupoN), condicao);
}
const char* const kOrdemC100 = "N.NFE_NNF, N.NFE_DEMI, N.NFE_ID";

// C100's columns and totals of those documents, one row each.
QString sqlC100(const QString& condicao)
{
    const QString colunas = QStringLiteral(
        "N.NFE_ID, N.NFE_STATUS, N.NFE_EXTEPORANEA, N.NFE_FINNFE, N.NFE_TPNF, N.NFE_MOD, N.NFE_NNF, N.NFE_CHAVE, "
        "N.NFE_SERIE, N.NFE_DEMI, N.NFE_DSAIENT, N.NFE_DATA_REGISTRO, N.NFE_PRT_ID, N.NFE_INDPAG, N.NFE_TRANSP_MODFRETE");
    // The note's totals as its NF-e writes them (a supplier's note kept at its written ones); VL_MERC
    // the value of its items, goods and services, that make up its total (indTot 1).
    // VL_DOC_ITENS the sum of its items by the rule, and NFE_TOT_VNF the total it keeps as written
    // (NULL on the program's own notes), for the cents between them the summaries take up.
    const QString totais = zel::fiscal::SqlTotaisICMS(QStringLiteral("I"), QStringLiteral("N")) +
                           QStringLiteral(", %1 AS VL_MERC, SUM(%2) AS VL_DOC_ITENS, MAX(N.NFE_TOT_VNF) AS NFE_TOT_VNF")
                               .arg(zel::fiscal::SqlMercadoriasNota(), zel::fiscal::SqlValorNota());
    return QStringLiteral("SELECT %1, %2 FROM NOTA_FISCAL N LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                          "WHERE %3 GROUP BY %1 ORDER BY %4")
        .arg(colunas, totais, condicaoC100(condicao), QLatin1String(kOrdemC100));
}

const char* const kPeriodoRegistro = "N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF";

} // namespace

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC100(const QDate& DataInicial, const QDate& DataFinal)
{
    return AbrirConsulta(sqlC100(QLatin1String(kPeriodoRegistro)), periodo(DataInicial, DataFinal));
}

QList<int> TDMPesquisaFiscal::GetSpedNFeC100Ids(const QDate& DataInicial, const QDate& DataFinal)
{
    Query q(QStringLiteral("SELECT N.NFE_ID FROM NOTA_FISCAL N WHERE %1 ORDER BY %2")
                .arg(condicaoC100(QLatin1String(kPeriodoRegistro)), QLatin1String(kOrdemC100)));
    q.bindAll(periodo(DataInicial, DataFinal));
    q.exec();
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeInutilizacaoC100(const QDate& DataInicial, const QDate& DataFinal)
{
    return AbrirConsulta(QStringLiteral("SELECT * FROM NOTA_FISCAL_INUTILIZACAO WHERE NTI_DATA_RECEBIMENTO >= :DI "
                                        "AND NTI_DATA_RECEBIMENTO < :DF ORDER BY NTI_INICIAL"),
                         {{QStringLiteral("DI"), QDateTime(DataInicial, QTime(0, 0))},
                          {QStringLiteral("DF"), QDateTime(DataFinal.addDays(1), QTime(0, 0))}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC170(int CodigoNFe)
{
    return AbrirConsulta(QStringLiteral("SELECT I.*, P.*, C.* FROM NOTA_FISCAL_ITEM I "
                                        "LEFT JOIN PRODUTO_SERVICO P ON P.PTR_ID = I.NFI_PRD_ID "
                                        "LEFT JOIN CFOP C ON C.CFO_ID = I.NFI_CFOP WHERE I.NFI_NFE_ID = :ID "
                                        "ORDER BY I.NFI_NITEM, I.NFI_ID"),
                         {{QStringLiteral("ID"), CodigoNFe}});
}

namespace {

// The part of the base an item's reduction left untaxed (the EFD's VL_RED_BC), from the reduced
// base the item keeps (base, an expression on the items, alias I): a base reduced by p % keeps
// (100 - p) % of it, so the untaxed part is base x p / (100 - p). A reduction of 100 % or more
// keeps nothing to tell it from: none.
QString sqlBaseNaoTributada(const QString& base)
{
    return QStringLiteral("CASE WHEN COALESCE(I.NFI_ICMS_PREDBC, 0) > 0 AND I.NFI_ICMS_PREDBC < 100 "
                          "THEN %1 * I.NFI_ICMS_PREDBC / (100 - I.NFI_ICMS_PREDBC) ELSE 0 END")
        .arg(base);
}

// C190's totals by situation, CFOP and rate of the items (alias I, their note N) the condition
// picks, grouped and ordered first by `porNota` (empty, or "I.NFI_NFE_ID" to keep notes apart):
// the situation, base, rate and ICMS as the company books them (SqlIcmsDoItem), the ICMS with the
// poverty fund's addition.
QString sqlC190(bool simples, const QString& condicao, const QString& porNota)
{
    const zel::fiscal::SqlIcmsEscriturado icms = zel::fiscal::SqlIcmsDoItem(simples);
    const QString nota = porNota.isEmpty() ? QString() : porNota + QStringLiteral(", ");
    // Each item amount as the note's NF-e writes it, so that the summaries add up to the note:
    // the item's part of the note's value, less the import tax the operation's value leaves out.
    auto v = [](const char* coluna) { return zel::fiscal::SqlValorItem(QLatin1String(coluna)); };
    const QString operacao = QStringLiteral("(%1 - %2)").arg(zel::fiscal::SqlValorNota(), v("NFI_II_VII"));
    QStringList somas = {QStringLiteral("SUM(%1) AS VL_OPR").arg(operacao),
                         QStringLiteral("SUM(%1) AS VL_BC_ICMS").arg(icms.base),
                         QStringLiteral("SUM(%1) AS VL_ICMS").arg(icms.icms)};
    for (const char* c : {"NFI_ICMS_VBCST", "NFI_ICMS_VICMSST", "NFI_ICMS_VFCPST"})
        somas << QStringLiteral("SUM(%1) AS %2").arg(v(c), QLatin1String(c));
    somas << QStringLiteral("SUM(%1) AS REDUCAO").arg(sqlBaseNaoTributada(v("NFI_ICMS_VBC")));
    somas << QStringLiteral("SUM(%1) AS NFI_IPI_VIPI").arg(v("NFI_IPI_VIPI"));
    return QStringLiteral("SELECT %3%1 AS CST, I.NFI_CFOP, %4 AS ALIQUOTA, %5 "
                          "FROM NOTA_FISCAL_ITEM I INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                          "WHERE %2 AND COALESCE(I.NFI_TIPO_TRIBUTACAO, 0) <> 1 "
                          "GROUP BY %3%1, I.NFI_CFOP, %4 ORDER BY %3CST, I.NFI_CFOP, ALIQUOTA")
        .arg(icms.situacao, condicao, nota, icms.aliquota, somas.join(QStringLiteral(", ")));
}

// The item columns C170 is made of, beside the note they belong to.
const char* const kColunasC170 =
    "I.NFI_ID, I.NFI_NFE_ID, I.NFI_NITEM, I.NFI_PRD_ID, I.NFI_INFADPROD, I.NFI_QCOM, I.NFI_UCOM, I.NFI_VPROD, "
    "I.NFI_VDESC, I.NFI_CFOP, I.NFI_ICMS_VBCST, I.NFI_ICMS_PICMSST, I.NFI_ICMS_VICMSST, I.NFI_ICMS_VFCPST, "
    "I.NFI_IPI_CST, "
    "I.NFI_IPI_CENQ, I.NFI_IPI_VBC, I.NFI_IPI_PIPI, I.NFI_IPI_VIPI, I.NFI_PIS_CST, I.NFI_PIS_TIPO_CALCULO, "
    "I.NFI_PIS_VBC, I.NFI_PIS_PPIS, I.NFI_PIS_QBCPROD, I.NFI_PIS_VALIQPROD, I.NFI_PIS_VPIS, I.NFI_COFINS_CST, "
    "I.NFI_COFINS_TIPO_CALCULO, I.NFI_COFINS_VBC, I.NFI_COFINS_PCOFINS, I.NFI_COFINS_QBCPROD, "
    "I.NFI_COFINS_VALIQPROD, I.NFI_COFINS_VCOFINS";

// C170's columns of the items of the authorised purchases that are not complementary, among the
// notes (alias N) the condition picks, ordered by note and then as GetSpedNFeC170 orders one note;
// the item's ICMS as the company books it (SqlIcmsDoItem) as CST_ICMS, VL_BC_ICMS, ALIQ_ICMS and
// VL_ICMS.
QString sqlC170Notas(bool simples, const QString& condicao)
{
    const zel::fiscal::SqlIcmsEscriturado icms = zel::fiscal::SqlIcmsDoItem(simples);
    return QStringLiteral("SELECT %1, %4 AS CST_ICMS, %5 AS VL_BC_ICMS, %6 AS ALIQ_ICMS, %7 AS VL_ICMS "
                          "FROM NOTA_FISCAL_ITEM I INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                          "WHERE N.NFE_MOD IN %2 AND N.NFE_STATUS = 'F' AND N.NFE_TPNF = 2 "
                          "AND COALESCE(N.NFE_FINNFE, 0) <> 2 AND %3 ORDER BY I.NFI_NFE_ID, I.NFI_NITEM, I.NFI_ID")
        .arg(QLatin1String(kColunasC170), txt(kGrupoN), condicao, icms.situacao, icms.base, icms.aliquota, icms.icms);
}

// C190's totals of each authorised note among those (alias N) the condition picks.
QString sqlC190Notas(bool simples, const QString& condicao)
{
    return sqlC190(simples, QStringLiteral("N.NFE_MOD IN %1 AND N.NFE_STATUS = 'F' AND %2").arg(txt(kGrupoN), condicao),
                   QStringLiteral("I.NFI_NFE_ID"));
}

// "N.NFE_ID IN (:N0, :N1, ...)" with each id bound in p; no note at all for an empty list.
QString notasDaLista(const QList<int>& notas, QVariantMap& p)
{
    if (notas.isEmpty())
        return QStringLiteral("1 = 0");
    return QStringLiteral("N.NFE_ID IN (%1)").arg(zel::db::MarcadoresLista(QStringLiteral("N"), notas, p));
}

} // namespace

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC190(int CodigoNFe)
{
    return AbrirConsulta(sqlC190(zel::fiscal::EmpresaNoSimplesNacional(), QStringLiteral("I.NFI_NFE_ID = :ID"), QString()),
                         {{QStringLiteral("ID"), CodigoNFe}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC170Mes(const QDate& DataInicial, const QDate& DataFinal)
{
    return AbrirConsulta(sqlC170Notas(zel::fiscal::EmpresaNoSimplesNacional(), QLatin1String(kPeriodoRegistro)),
                         periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC190Mes(const QDate& DataInicial, const QDate& DataFinal)
{
    return AbrirConsulta(sqlC190Notas(zel::fiscal::EmpresaNoSimplesNacional(), QLatin1String(kPeriodoRegistro)),
                         periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC170Notas(const QList<int>& Notas, zel::db::Connection& c)
{
    QVariantMap p;
    return AbrirConsulta(sqlC170Notas(zel::fiscal::EmpresaNoSimplesNacional(c), notasDaLista(Notas, p)), p, &c);
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC190Notas(const QList<int>& Notas, zel::db::Connection& c)
{
    QVariantMap p;
    return AbrirConsulta(sqlC190Notas(zel::fiscal::EmpresaNoSimplesNacional(c), notasDaLista(Notas, p)), p, &c);
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC100Notas(const QList<int>& Notas, zel::db::Connection& c)
{
    QVariantMap p;
    return AbrirConsulta(sqlC100(notasDaLista(Notas, p)), p, &c);
}

namespace {

// An item's operation value (alias I) as the EFD defines it for the documents other than the NF-e
// (the sales notes of C300 to C390, the bills of C500 to C590 and block D): the goods or service
// with the accessory expenses and additions the document charges (freight, insurance, other
// expenses, the ICMS withheld by substitution with its fund's addition, the IPI), less its
// discounts; each amount at the cents it is written. The services' ISSQN is inside their price
// and no import tax or exempted ICMS is part of such a document.
QString valorOperacao()
{
    const auto v = [](const char* c) { return zel::fiscal::SqlValorItem(QLatin1String(c)); };
    return QStringLiteral("(%1 - %2 + %3 + %4 + %5 + %6 + %7 + %8)")
        .arg(v("NFI_VPROD"), v("NFI_VDESC"), v("NFI_VFRETE"), v("NFI_VSEG"), v("NFI_VOUTRO"), v("NFI_ICMS_VICMSST"),
             v("NFI_ICMS_VFCPST"), v("NFI_IPI_VIPI"));
}

// An item's ICMS situation: the CSOSN under the Simples Nacional (regime code 1), the origin
// joined to the CST otherwise. One expression for every grouping, so a C320 row's situation is
// what C321 looks for.
const char* const kSituacao =
    "(CASE WHEN I.NFI_CRT = 1 THEN COALESCE(I.NFI_ICMS_CSOSN, '') "
    "ELSE CONCAT(COALESCE(I.NFI_ICMS_ORIG, ''), COALESCE(I.NFI_ICMS_CST, '')) END)";

QString somaItem(const char* coluna, const char* nome)
{
    return QStringLiteral("COALESCE(SUM(COALESCE(I.%1, 0)), 0) AS %2").arg(QLatin1String(coluna), QLatin1String(nome));
}

// The items of the notes chosen by `condicao` grouped by situation, CFOP and rate.
QString sqlAgrupamento(const QString& condicao)
{
    return QStringLiteral("SELECT %1 AS CST_ICMS, I.NFI_CFOP AS CFOP, COALESCE(I.NFI_ICMS_PICMS, 0) AS ALIQ_ICMS, "
                          "COALESCE(SUM(%2), 0) AS VL_OPR, %3, %4, %5, %6, "
                          "COALESCE(SUM(%8), 0) AS VL_RED_BC "
                          "FROM NOTA_FISCAL N INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE %7 "
                          "GROUP BY %1, I.NFI_CFOP, COALESCE(I.NFI_ICMS_PICMS, 0) ORDER BY CST_ICMS, CFOP, ALIQ_ICMS")
        .arg(txt(kSituacao), valorOperacao(), somaItem("NFI_ICMS_VBC", "VL_BC_ICMS"),
             somaItem("NFI_ICMS_VICMS", "VL_ICMS"), somaItem("NFI_ICMS_VBCST", "VL_BC_ICMS_ST"),
             somaItem("NFI_ICMS_VICMSST", "VL_ICMS_ST"), condicao,
             sqlBaseNaoTributada(QStringLiteral("COALESCE(I.NFI_ICMS_VBC, 0)")));
}

// Model-02 exit notes of one day, series and sub-series (empty series match empty or none).
const char* const kNotaDoDia =
    "N.NFE_TPNF = 1 AND N.NFE_MOD = '02' AND N.NFE_DEMI = :DEMI AND COALESCE(N.NFE_SERIE, '') = :SERIE "
    "AND COALESCE(N.NFE_SUBSERIE, '') = :SUBSERIE";

QVariantMap dia(const QDate& DataEmissao, const QString& Serie, const QString& SubSerie)
{
    return {{QStringLiteral("DEMI"), DataEmissao},
            {QStringLiteral("SERIE"), Serie.trimmed()},
            {QStringLiteral("SUBSERIE"), SubSerie.trimmed()}};
}

} // namespace

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC300(const QDate& DataInicial, const QDate& DataFinal)
{
    // A cancelled note keeps its place in the number range and owes nothing.
    auto vale = [](const QString& expr, const char* nome) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN N.NFE_STATUS = 'C' THEN 0 ELSE %1 END), 0) AS %2")
            .arg(expr, QLatin1String(nome));
    };
    return AbrirConsulta(
        QStringLiteral("SELECT N.NFE_MOD AS COD_MOD, COALESCE(N.NFE_SERIE, '') AS SER, COALESCE(N.NFE_SUBSERIE, '') AS SUB, "
                       "N.NFE_DEMI AS DT_DOC, MIN(CAST(N.NFE_NNF AS UNSIGNED)) AS NUM_DOC_INI, "
                       "MAX(CAST(N.NFE_NNF AS UNSIGNED)) AS NUM_DOC_FIN, %1, %2, %3 FROM NOTA_FISCAL N "
                       "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE N.NFE_TPNF = 1 AND N.NFE_MOD = '02' "
                       "AND N.NFE_STATUS IN ('F', 'C') AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF "
                       "GROUP BY N.NFE_MOD, COALESCE(N.NFE_SERIE, ''), COALESCE(N.NFE_SUBSERIE, ''), N.NFE_DEMI "
                       "ORDER BY DT_DOC, SER, SUB")
            .arg(vale(valorOperacao(), "VL_DOC"), vale(QStringLiteral("COALESCE(I.NFI_PIS_VPIS, 0)"), "VL_PIS"),
                 vale(QStringLiteral("COALESCE(I.NFI_COFINS_VCOFINS, 0)"), "VL_COFINS")),
        periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedNFeC310Canceladas(const QDate& DataEmissao, const QString& Serie,
                                                                     const QString& SubSerie, int Inicial, int Final)
{
    QVariantMap p = dia(DataEmissao, Serie, SubSerie);
    p.insert(QStringLiteral("INI"), Inicial);
    p.insert(QStringLiteral("FIM"), Final);
    return AbrirConsulta(QStringLiteral("SELECT CAST(N.NFE_NNF AS UNSIGNED) AS NUM_DOC_CANC FROM NOTA_FISCAL N "
                                        "WHERE N.NFE_STATUS = 'C' AND %1 AND CAST(N.NFE_NNF AS UNSIGNED) BETWEEN :INI AND :FIM "
                                        "ORDER BY NUM_DOC_CANC")
                             .arg(txt(kNotaDoDia)),
                         p);
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC320(const QDate& DataInicial, const QDate& DataFinal,
                                                        const QDate& DataEmissao, const QString& Serie,
                                                        const QString& SubSerie)
{
    QVariantMap p = dia(DataEmissao, Serie, SubSerie);
    p.insert(periodo(DataInicial, DataFinal));
    return AbrirConsulta(sqlAgrupamento(QStringLiteral("N.NFE_STATUS = 'F' AND %1 AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF")
                                            .arg(txt(kNotaDoDia))),
                         p);
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC321(const QDate& DataEmissao, const QString& Serie,
                                                        const QString& SubSerie, const QDate& DataInicial,
                                                        const QDate& DataFinal, const QString& CST, int CFOP,
                                                        double Aliquota)
{
    QVariantMap p = dia(DataEmissao, Serie, SubSerie);
    p.insert(periodo(DataInicial, DataFinal));
    p.insert(QStringLiteral("CST"), CST);
    p.insert(QStringLiteral("CFOP"), CFOP);
    p.insert(QStringLiteral("ALIQ"), Aliquota);
    return AbrirConsulta(
        QStringLiteral("SELECT I.NFI_PRD_ID AS COD_ITEM, I.NFI_UCOM AS UNID, %1, %2, %3, %4, %5, %6, %7 "
                       "FROM NOTA_FISCAL N INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                       "WHERE N.NFE_STATUS = 'F' AND %8 AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF AND %9 = :CST "
                       "AND I.NFI_CFOP = :CFOP AND ABS(COALESCE(I.NFI_ICMS_PICMS, 0) - :ALIQ) < 0.00005 "
                       "GROUP BY I.NFI_PRD_ID, I.NFI_UCOM ORDER BY COD_ITEM, UNID")
            .arg(somaItem("NFI_QCOM", "QTD"), somaItem("NFI_VPROD", "VL_ITEM"), somaItem("NFI_ICMS_VBC", "VL_BC_ICMS"),
                 somaItem("NFI_ICMS_VICMS", "VL_ICMS"), somaItem("NFI_VDESC", "VL_DESC"), somaItem("NFI_PIS_VPIS", "VL_PIS"),
                 somaItem("NFI_COFINS_VCOFINS", "VL_COFINS"), txt(kNotaDoDia), txt(kSituacao)),
        p);
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC350(const QDate& DataInicial, const QDate& DataFinal)
{
    return AbrirConsulta(
        QStringLiteral("SELECT N.NFE_ID, COALESCE(N.NFE_SERIE, '') AS SER, COALESCE(N.NFE_SUBSERIE, '') AS SUB_SER, "
                       "N.NFE_NNF AS NUM_DOC, N.NFE_DEMI AS DT_DOC, "
                       "CASE WHEN P.PRT_TIPO_PESSOA = 'J' THEN P.PRT_CNPJ ELSE P.PRT_CPF END AS CNPJ_CPF, "
                       "%1, COALESCE(SUM(%2), 0) AS VL_DOC, %3, %4, %5 FROM NOTA_FISCAL N "
                       "LEFT JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                       "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                       "WHERE N.NFE_STATUS = 'F' AND N.NFE_TPNF = 1 AND N.NFE_MOD = '02' "
                       "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF "
                       "GROUP BY N.NFE_ID, N.NFE_SERIE, N.NFE_SUBSERIE, N.NFE_NNF, N.NFE_DEMI, P.PRT_TIPO_PESSOA, "
                       "P.PRT_CNPJ, P.PRT_CPF ORDER BY N.NFE_NNF, N.NFE_ID")
            .arg(somaItem("NFI_VPROD", "VL_MERC"), valorOperacao(), somaItem("NFI_PIS_VPIS", "VL_PIS"),
                 somaItem("NFI_COFINS_VCOFINS", "VL_COFINS"), somaItem("NFI_VDESC", "VL_DESC")),
        periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC370(int CodigoNFe)
{
    return AbrirConsulta(QStringLiteral("SELECT I.NFI_NITEM AS NUM_ITEM, I.NFI_PRD_ID AS COD_ITEM, I.NFI_QCOM AS QTD, "
                                        "I.NFI_UCOM AS UNID, I.NFI_VPROD AS VL_ITEM, I.NFI_VDESC AS VL_DESC "
                                        "FROM NOTA_FISCAL N INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                        "WHERE N.NFE_ID = :ID AND N.NFE_STATUS = 'F' AND N.NFE_TPNF = 1 AND N.NFE_MOD = '02' "
                                        "ORDER BY I.NFI_NITEM"),
                         {{QStringLiteral("ID"), CodigoNFe}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC390(int CodigoNFe)
{
    return AbrirConsulta(sqlAgrupamento(QStringLiteral("N.NFE_ID = :ID")), {{QStringLiteral("ID"), CodigoNFe}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC500(const QDate& DataInicial, const QDate& DataFinal)
{
    const QString colunas = QStringLiteral(
        "N.NFE_ID, N.NFE_STATUS, N.NFE_TPNF, N.NFE_MOD, N.NFE_SERIE, N.NFE_SUBSERIE, N.NFE_NNF, N.NFE_DEMI, "
        "N.NFE_DSAIENT, N.NFE_DATA_REGISTRO, N.NFE_PRT_ID, N.NFE_EXTEPORANEA, N.NFE_CONSUMO, N.NFE_TIPO_LIGACAO, "
        "N.NFE_GRUPO_TENSAO");
    return AbrirConsulta(
        QStringLiteral("SELECT %1, COALESCE(SUM(%2), 0) AS VL_OPR, %3, %4, %5, %6, %7, %8, %9, %10 FROM NOTA_FISCAL N "
                       "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE N.NFE_MOD IN ('06', '28', '29') "
                       "AND N.NFE_STATUS IN ('F', 'C', 'D') AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF "
                       "GROUP BY %1 ORDER BY N.NFE_NNF, N.NFE_ID")
            .arg(colunas, valorOperacao(), somaItem("NFI_VDESC", "VL_DESC"), somaItem("NFI_VOUTRO", "VL_DA"),
                 somaItem("NFI_ICMS_VBC", "VL_BC_ICMS"), somaItem("NFI_ICMS_VICMS", "VL_ICMS"),
                 somaItem("NFI_ICMS_VBCST", "VL_BC_ICMS_ST"), somaItem("NFI_ICMS_VICMSST", "VL_ICMS_ST"),
                 somaItem("NFI_PIS_VPIS", "VL_PIS"))
            .arg(somaItem("NFI_COFINS_VCOFINS", "VL_COFINS")),
        periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC510(int Identificador)
{
    return AbrirConsulta(QStringLiteral("SELECT N.*, P.PRT_NOME, P.PRT_CNPJ, P.PRT_CPF, P.PRT_ESTADO, I.* FROM NOTA_FISCAL N "
                                        "LEFT JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                                        "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                        "WHERE N.NFE_ID = :ID AND N.NFE_MOD IN ('06', '28', '29') "
                                        "AND N.NFE_STATUS IN ('F', 'C', 'D') ORDER BY I.NFI_NITEM"),
                         {{QStringLiteral("ID"), Identificador}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedC590(int Identificador)
{
    return AbrirConsulta(sqlAgrupamento(QStringLiteral("N.NFE_ID = :ID")), {{QStringLiteral("ID"), Identificador}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedD100(const QDate& DataInicial, const QDate& DataFinal)
{
    const QString colunas = QStringLiteral(
        "N.NFE_ID, N.NFE_STATUS, N.NFE_TPNF, N.NFE_MOD, N.NFE_SERIE, N.NFE_SUBSERIE, N.NFE_NNF, N.NFE_CHAVE, N.NFE_DEMI, "
        "N.NFE_DSAIENT, N.NFE_DATA_REGISTRO, N.NFE_PRT_ID, N.NFE_EXTEPORANEA, N.NFE_TRANSP_MODFRETE");
    return AbrirConsulta(
        QStringLiteral("SELECT %1, COALESCE(SUM(%2), 0) AS TOTAL, %3, %4, %5, %6 FROM NOTA_FISCAL N "
                       "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE N.NFE_MOD IN "
                       "('07', '08', '8B', '09', '10', '11', '26', '27', '57') AND N.NFE_STATUS IN ('F', 'C', 'D') "
                       "AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF GROUP BY %1 ORDER BY N.NFE_NNF, N.NFE_ID")
            .arg(colunas, valorOperacao(), somaItem("NFI_VDESC", "VL_DESC"), somaItem("NFI_VFRETE", "VL_SERV"),
                 somaItem("NFI_ICMS_VBC", "VL_BC_ICMS"), somaItem("NFI_ICMS_VICMS", "VL_ICMS")),
        periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedD110(int Identificador)
{
    return AbrirConsulta(QStringLiteral("SELECT I.NFI_ID, I.NFI_NITEM, I.NFI_PRD_ID, %1 AS TOTAL FROM NOTA_FISCAL_ITEM I "
                                        "WHERE I.NFI_NFE_ID = :ID ORDER BY I.NFI_NITEM")
                             .arg(valorOperacao()),
                         {{QStringLiteral("ID"), Identificador}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedD190(int Identificador)
{
    return AbrirConsulta(sqlAgrupamento(QStringLiteral("N.NFE_ID = :ID")), {{QStringLiteral("ID"), Identificador}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedD500(const QDate& DataInicial, const QDate& DataFinal)
{
    const QString colunas = QStringLiteral(
        "N.NFE_ID, N.NFE_STATUS, N.NFE_TPNF, N.NFE_MOD, N.NFE_SERIE, N.NFE_SUBSERIE, N.NFE_NNF, N.NFE_DEMI, "
        "N.NFE_DSAIENT, N.NFE_DATA_REGISTRO, N.NFE_PRT_ID, N.NFE_EXTEPORANEA");
    return AbrirConsulta(
        QStringLiteral("SELECT %1, COALESCE(SUM(%2), 0) AS TOTAL, %3, %4, %5, %6, %7, %8 FROM NOTA_FISCAL N "
                       "LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE N.NFE_MOD IN ('21', '22') "
                       "AND N.NFE_STATUS IN ('F', 'C', 'D') AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF "
                       "GROUP BY %1 ORDER BY N.NFE_NNF, N.NFE_ID")
            .arg(colunas, valorOperacao(), somaItem("NFI_VDESC", "VL_DESC"), somaItem("NFI_ICMS_VBC", "VL_BC_ICMS"),
                 somaItem("NFI_ICMS_VICMS", "VL_ICMS"), somaItem("NFI_VOUTRO", "VL_DA"), somaItem("NFI_PIS_VPIS", "VL_PIS"),
                 somaItem("NFI_COFINS_VCOFINS", "VL_COFINS")),
        periodo(DataInicial, DataFinal));
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedD590(int Identificador)
{
    return AbrirConsulta(sqlAgrupamento(QStringLiteral("N.NFE_ID = :ID")), {{QStringLiteral("ID"), Identificador}});
}

std::unique_ptr<DataSet> TDMPesquisaFiscal::GetSpedParticipante(const QDate& DataInicial, const QDate& DataFinal)
{
    QVariantMap p = periodo(DataInicial, DataFinal);
    p.insert(mesAno(DataInicial));
    p.insert(QStringLiteral("ANO2"), DataInicial.year());
    p.insert(QStringLiteral("MES2"), DataInicial.month());
    return AbrirConsulta(QStringLiteral("SELECT P.* FROM PARTICIPANTE P WHERE P.PRT_ID IN (SELECT N.NFE_PRT_ID FROM NOTA_FISCAL N "
                                        "WHERE N.NFE_STATUS IN ('F', 'C', 'D') AND N.NFE_DATA_REGISTRO BETWEEN :DI AND :DF) "
                                        "OR P.PRT_ID IN (SELECT E.E240_PRT_ID FROM SPED_E240 E INNER JOIN SPED_E220 X "
                                        "ON X.E220_ID = E.E240_E220_ID WHERE X.E220_ANO = :ANO AND X.E220_MES = :MES) "
                                        "OR P.PRT_ID IN (SELECT E.E13_PRT_ID FROM SPED_E113 E INNER JOIN SPED_E111 X "
                                        "ON X.E11_ID = E.E13_E11_ID WHERE X.E11_ANO = :ANO2 AND X.E11_MES = :MES2) "
                                        "ORDER BY P.PRT_ID"),
                         p);
}

void TDMPesquisaFiscal::GetSpedE510(const QDate& DataInicial, const QDate& DataFinal)
{
    reabrir(cdsE510, {{QStringLiteral("DE"), DataInicial}, {QStringLiteral("ATE"), DataFinal}});
}

// --- block 0 and block H -------------------------------------------------------------------------

double TDMPesquisaFiscal::GetInventarioTotal(const QDate& Data)
{
    // Movements are stamped with a time: everything before the next day counts.
    return valor(QStringLiteral("SELECT COALESCE(SUM((SELECT COALESCE(SUM(COALESCE(m.entrada_fisico, 0) "
                                "- COALESCE(m.saida_fisico, 0)), 0) FROM estoque_movimento m WHERE m.id_produto = P.PTR_ID "
                                "AND m.data < :ATE) * COALESCE(P.PTR_VALOR_VENDA, 0)), 0) FROM PRODUTO_SERVICO P"),
                 {{QStringLiteral("ATE"), QDateTime(Data.addDays(1), QTime(0, 0))}});
}

void TDMPesquisaFiscal::PesquisarProdutoInventario(const QDate& Data)
{
    reabrir(cdsProdutoInventario, {{QStringLiteral("ATE"), QDateTime(Data.addDays(1), QTime(0, 0))}});
}

// --- loaders -------------------------------------------------------------------------------------

void TDMPesquisaFiscal::CarregarE111(const QDate& DataInicial, const QDate&)
{
    reabrir(cdsE111, mesAno(DataInicial));
}

void TDMPesquisaFiscal::CarregarE112(int IdentificadorE111)
{
    reabrir(cdsE112, {{QStringLiteral("E12_E11_ID"), IdentificadorE111}});
}

void TDMPesquisaFiscal::CarregarE113(int IdentificadorE111)
{
    reabrir(cdsE113, {{QStringLiteral("E13_E11_ID"), IdentificadorE111}});
}

void TDMPesquisaFiscal::CarregarE116(const QDate& DataInicial, const QDate&)
{
    reabrir(cdsE116, mesAno(DataInicial));
}

void TDMPesquisaFiscal::CarregarE220(int Ano, int Mes, const QString& UF)
{
    reabrir(cdsE220, mesAnoUf(Ano, Mes, UF));
}

void TDMPesquisaFiscal::CarregarE230(int IdentificadorE220)
{
    reabrir(cdsE230, {{QStringLiteral("E230_E220_ID"), IdentificadorE220}});
}

void TDMPesquisaFiscal::CarregarE240(int IdentificadorE220)
{
    reabrir(cdsE240, {{QStringLiteral("E240_E220_ID"), IdentificadorE220}});
}

void TDMPesquisaFiscal::CarregarE250(int Ano, int Mes, const QString& UF)
{
    reabrir(cdsE250, mesAnoUf(Ano, Mes, UF));
}

void TDMPesquisaFiscal::CarregarE530(int Ano, int Mes)
{
    reabrir(cdsE530, {{QStringLiteral("ANO"), Ano}, {QStringLiteral("MES"), Mes}});
}

// -------------------------------------------------------------------------------------------------

TDMPesquisaFiscal& DMPesquisaFiscal()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMPesquisaFiscal>();
    return *dm;
}

void DestruirDMPesquisaFiscal()
{
    instancia().reset();
}
