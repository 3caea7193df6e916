// The demo company with its first-sale data, loaded as run.sh's set-up loads it: the rows are the
// ones the order → note road reads (item defaults from the tax rule by state, the note numbering of
// the NF parameters, the stock), and the documents they carry are valid.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/importacao_nfe.h"
#include "fiscal/item_padrao.h"
#include "fiscal_toolkit/validation/validador.h"
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>

using namespace zel::fiscal;
using zel::db::Connection;
using zel::db::Query;

namespace {

class DemoPrimeiraVenda : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        banco_ = zeltest::createDatabase(QStringLiteral("demo_venda"), true);
        zeltest::loadFirstSale(banco_);
        const auto& s = zeltest::dbServer();
        Connection::shared().setParams({s.host, s.port, banco_, s.user, s.password});
        Connection::shared().open();
    }
    static void TearDownTestSuite()
    {
        DestruirDMManutencaoFiscal();
        Connection::shared().close();
        zeltest::dropDatabase(banco_);
    }
    static QVariant valor(const QString& sql) { return Query::scalar(sql); }

    static QString banco_;
};
QString DemoPrimeiraVenda::banco_;

TEST_F(DemoPrimeiraVenda, ItensTomamCfopECsosnDaRegraPeloEstadoDoCliente)
{
    const struct {
        const char* uf;
        int destino;
        int cfop;
    } casos[] = {{"SP", 1, 5102}, {"RJ", 2, 6102}};
    for (int produto : {1, 2}) {
        const auto linha = LerProdutoTributacao(produto);
        ASSERT_TRUE(linha);
        for (const auto& k : casos) {
            QVariantMap p{{"NFI_PRD_ID", produto}};
            DestinoParametros destino(p);
            ImportarNFIProduto(*linha, destino, TTipoNotaFiscal::tnfSaida, k.uf, k.destino, 0, 1, true);
            EXPECT_EQ(p["NFI_CFOP"].toInt(), k.cfop) << produto << k.uf;
            EXPECT_EQ(p["NFI_ICMS_CSOSN"].toString(), "102") << produto << k.uf;
            // An operation without ICMS of its own keeps no rate for the books to show.
            EXPECT_TRUE(p.value("NFI_ICMS_PICMS").isNull()) << produto << k.uf;
            EXPECT_EQ(p["NFI_CRT"].toInt(), 1);
            EXPECT_EQ(p["NFI_NCM"].toString().size(), 8);
            EXPECT_EQ(p["NFI_PIS_CST"].toString(), "49");
            EXPECT_GT(p["NFI_VUNCOM"].toDouble(), 0);
            EXPECT_EQ(p["NFI_ATUALIZAR_ESTOQUE"].toString(), "S");
            // The CFOP is known to both models and its NCM to the NCM list.
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CFOP WHERE CFO_ID = %1").arg(k.cfop)).toInt(), 1);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM NF_CFOP WHERE CODIGO = %1").arg(k.cfop)).toInt(), 1);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM nf_ncm WHERE codigo = '%1'").arg(p["NFI_NCM"].toString()))
                          .toInt(),
                      1);
        }
    }
}

TEST_F(DemoPrimeiraVenda, DocumentosValidosEDestinoDoCliente)
{
    Query q(QStringLiteral("SELECT PRT_CNPJ, PRT_IE, PRT_ESTADO, PRT_MNC_CODIGO, PRT_INDICADO_IE, PRT_TIPO_CADASTRO "
                           "FROM PARTICIPANTE WHERE PRT_TIPO_CADASTRO = 'cliente'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(vorq::MensagemValidacaoCNPJ(q.value(0).toString()), "");
    EXPECT_EQ(vorq::MensagemValidacaoIE(q.value(1).toString(), q.value(2).toString()), "");
    EXPECT_TRUE(q.value(3).toString().startsWith(QStringLiteral("35")));
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(DMManutencaoFiscal().GetParticipanteIndicador(2), 1);

    Query e(QStringLiteral("SELECT EMP_CNPJ, EMP_IE, EMP_UF, EMP_CRT FROM V_EMPRESA"));
    e.exec();
    ASSERT_TRUE(e.next());
    EXPECT_EQ(vorq::MensagemValidacaoCNPJ(e.value(0).toString()), "");
    EXPECT_EQ(vorq::MensagemValidacaoIE(e.value(1).toString(), e.value(2).toString()), "");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores WHERE tipo_cadastro = "
                                   "'vendedor'"))
                  .toInt(),
              1);
    // Voiding works as shipped: its default party is the company itself, a party on file.
    EXPECT_EQ(valor(QStringLiteral("SELECT P.PRT_CNPJ FROM PARAMETRO_NOTA_FISCAL N JOIN PARTICIPANTE P "
                                   "ON P.PRT_ID = N.PNF_INUTILIZACAO_PARTICIPANTE"))
                  .toString()
                  .remove(QRegularExpression(QStringLiteral("\\D"))),
              e.value(0).toString().remove(QRegularExpression(QStringLiteral("\\D"))));
    // Every city keeps its state's IBGE prefix, once.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM cidades c JOIN estados e ON e.id = c.id_estado "
                                   "WHERE LEFT(c.ibge, 2) <> e.ibge"))
                  .toInt(),
              0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT ibge) FROM cidades")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM cidades WHERE id_estado = 25")).toInt(), 645);
}

TEST_F(DemoPrimeiraVenda, NumeracaoEstoqueEContaDeBoletos)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    auto par = dm.GetParametros();
    ASSERT_FALSE(par->isEmpty());
    EXPECT_EQ(par->value(QStringLiteral("PNF_MOD")).toString(), "55");
    EXPECT_EQ(par->value(QStringLiteral("PNF_SERIE")).toString(), "1");
    EXPECT_EQ(par->value(QStringLiteral("PNF_TPAMB")).toInt(), 2);
    EXPECT_TRUE(dm.PossuiCodigoAutomaticamente(QStringLiteral("55")));
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true), 1);
    EXPECT_EQ(dm.GetEmpresaUF(), "SP");

    EXPECT_EQ(valor(QStringLiteral("SELECT estoque_atual_fisico FROM estoque_movimento WHERE id_produto = 1 "
                                   "ORDER BY id DESC LIMIT 1"))
                  .toDouble(),
              100);
    EXPECT_EQ(valor(QStringLiteral("SELECT estoque_atual_fisico FROM estoque_movimento WHERE id_produto = 2 "
                                   "ORDER BY id DESC LIMIT 1"))
                  .toDouble(),
              50);
    // The program's next keys come after the demo's rows.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'GEN_BAIXA_ID'")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'gen_tributacao_id'")).toInt(),
              valor(QStringLiteral("SELECT MAX(TRT_ID) FROM TRIBUTACAO")).toInt());

    Query c(QStringLiteral("SELECT b.numero, c.CTC_CARTEIRA, c.CTC_EMITE_BOLETO, c.CTC_LAYOUT_REMESSA "
                           "FROM conta c JOIN banco b ON b.id = c.id_banco WHERE c.CTC_EMITE_BOLETO = 'S'"));
    c.exec();
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), "341");
    EXPECT_EQ(c.value(1).toString(), "109");
    EXPECT_EQ(c.value(3).toString(), "0");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM documentos WHERE doc_boleto = 'S'")).toInt(), 1);
}

// Each option of "Parâmetros da NF" the demo ships shows as chosen: every fixed-choice column holds
// one of its screen's options ("Exibição da Integração" the complete one, as the console shows).
TEST_F(DemoPrimeiraVenda, ParametrosDaNFTrazemUmaOpcaoEscolhida)
{
    auto par = DMManutencaoFiscal().GetParametros();
    ASSERT_FALSE(par->isEmpty());
    const struct {
        const char* coluna;
        QStringList opcoes;
    } casos[] = {{"PNF_TIPO_EXIBICAO", {"S", "C"}},
                 {"PNF_TIPO_VALOR_TOTAL_TRIBUTOS", {"N", "I", "T", "D"}},
                 {"PNF_CLASSIFICACAO_VALOR", {"T", "I"}},
                 {"PNF_TIPO_CFOP", {"C", "P"}},
                 {"PNF_CODIGO_AUTOMATICO_SCAN", {"S", "N"}}};
    for (const auto& c : casos)
        EXPECT_TRUE(c.opcoes.contains(par->value(QLatin1String(c.coluna)).toString()))
            << c.coluna << " = " << par->value(QLatin1String(c.coluna)).toString().toStdString();
    EXPECT_EQ(par->value(QStringLiteral("PNF_TIPO_EXIBICAO")).toString(), "C");
}

} // namespace

// A supplier's note carries the sale CFOPs of the demo's own first sale (5102 inside the state,
// 6102 from another): the demo books them under the matching purchases, so the import asks nothing
// and the month's EFD gets an entry CFOP.
TEST_F(DemoPrimeiraVenda, CfopsDaVendaTemCorrespondenciaDeCompra)
{
    const QString empresa = DMManutencaoFiscal().GetEmpresaCNPJ();
    TNFe n;
    n.Emit.CNPJCPF = "44555666000181";
    n.Dest.CNPJCPF = empresa;
    QStringList usados;
    Query q(QStringLiteral("SELECT DISTINCT TIC_CFO_ID FROM TRIBUTACAO_ICMS_UF ORDER BY TIC_CFO_ID"));
    q.exec();
    while (q.next()) {
        usados << q.value(0).toString();
        n.Det.Add().Prod.CFOP = q.value(0).toString();
    }
    ASSERT_EQ(usados, (QStringList{"5102", "6102"}));
    EXPECT_EQ(GetCFOPDePara(5102), 1102);
    EXPECT_EQ(GetCFOPDePara(6102), 2102);
    EXPECT_TRUE(CFOPsSemCorrespondencia({&n}, empresa).isEmpty());
    // A supplier selling goods under tax substitution (5405 as a substituted reseller, 5403 and 6403
    // as the substitute) is booked under the purchases of such goods, known to both CFOP tables.
    for (const auto& [venda, compra] : {std::pair{5405, 1403}, std::pair{5403, 1403}, std::pair{6403, 2403}}) {
        EXPECT_EQ(GetCFOPDePara(venda), compra) << venda;
        for (const int cfop : {venda, compra}) {
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CFOP WHERE CFO_ID = %1").arg(cfop)).toInt(), 1) << cfop;
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM NF_CFOP WHERE CODIGO = %1").arg(cfop)).toInt(), 1) << cfop;
        }
    }
    // The program's next correspondence comes after the demo's.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'gen_parametro_cfop_corresponden'")).toInt(),
              valor(QStringLiteral("SELECT MAX(PCC_ID) FROM PARAMETRO_CFOP_CORRESPONDENCIA")).toInt());
}
