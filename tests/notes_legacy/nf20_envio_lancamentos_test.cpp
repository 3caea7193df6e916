// The postings of a sent note: stock (the entry cost worked out per unit, the exit at its unit
// price, only products that move stock, only operations that update it) and finance (the note's
// instalments become a title's), and the stored XML.
#include "nf20_envio_fixture.h"

#include <QFile>

namespace {
struct Movimento {
    double entrada = 0, saida = 0, entradaUni = 0, saidaUni = 0;
    int tipo = 0, nf = 0, parte = 0;
};
} // namespace

class NF20LancamentosTest : public NF20EnvioTest {
protected:
    static QList<Movimento> movimentos(int prod)
    {
        QList<Movimento> r;
        auto q = zel::db::AbrirConsulta(
            "SELECT entrada_fisico, saida_fisico, entrada_uni_financeiro, saida_uni_financeiro, id_tipo, id_nf, "
            "id_cliente_fornecedor FROM estoque_movimento WHERE id_produto = :p ORDER BY id",
            {{"p", prod}});
        for (q->first(); !q->eof(); q->next())
            r << Movimento{q->value("entrada_fisico").toDouble(), q->value("saida_fisico").toDouble(),
                           q->value("entrada_uni_financeiro").toDouble(), q->value("saida_uni_financeiro").toDouble(),
                           q->value("id_tipo").toInt(), q->value("id_nf").toInt(),
                           q->value("id_cliente_fornecedor").toInt()};
        return r;
    }
};

// Unit 10, discount 3, ICMS 6, freight 3 over 3 units, other expenses 0.50 (not divided): the
// regimes' cost formulas; a quantity of 0 leaves every per-unit part at 0.
TEST_F(NF20LancamentosTest, EntradaPostaOCustoUnitarioDoRegime)
{
    struct Caso {
        const char* modalidade;
        double quantidade;
        double custo;
    };
    const Caso casos[] = {
        {"0", 3, 8.5},    // 10 − 1 − 2 + 1 + 0.50
        {"1", 3, 12.5},   // 10 − 1 + 2 + 1 + 0.50
        {"2", 3, 12.5},
        {"0", 0, 10.5},   // 10 + 0.50
    };
    const int op = operacao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modalidade) + " q=" + std::to_string(c.quantidade));
        Sistema_Global().PDadosEmpresa->p_modalidade = c.modalidade;
        Sistema_Global().PDadosEmpresa->p_pres_real = "1";
        const int prod = produto();
        const int id = notaEnvio(op, "0", "0");
        item(id, prod, 10, c.quantidade, {{"d", 3}, {"icms", 6}, {"f", 3}, {"o", 0.5}});
        envio->CarregaNota(id);
        envio->BaixaEstoqueNF("0", "S");
        const auto m = movimentos(prod);
        ASSERT_EQ(m.size(), 1);
        EXPECT_DOUBLE_EQ(m[0].entrada, c.quantidade);
        EXPECT_DOUBLE_EQ(m[0].saida, 0);
        EXPECT_NEAR(m[0].entradaUni, c.custo, 1e-9);
        EXPECT_EQ(m[0].tipo, 1);
        EXPECT_EQ(m[0].nf, id);
        EXPECT_EQ(m[0].parte, 1);
    }
}

TEST_F(NF20LancamentosTest, SaidaPostaOPrecoUnitarioSoDosProdutosQueMovimentam)
{
    const int op = operacao();
    const int movimenta = produto("S");
    const int parado = produto("N");
    const int id = notaEnvio(op, "1", "0");
    item(id, movimenta, 12.5, 4);
    item(id, parado, 7, 1);
    envio->CarregaNota(id);
    envio->BaixaEstoqueNF("1", "s");
    const auto m = movimentos(movimenta);
    ASSERT_EQ(m.size(), 1);
    EXPECT_DOUBLE_EQ(m[0].saida, 4);
    EXPECT_DOUBLE_EQ(m[0].entrada, 0);
    EXPECT_DOUBLE_EQ(m[0].saidaUni, 12.5);
    EXPECT_EQ(m[0].tipo, 2);
    EXPECT_TRUE(movimentos(parado).isEmpty());
}

TEST_F(NF20LancamentosTest, OperacaoQueNaoAtualizaEstoqueNaoPosta)
{
    const int op = operacao("N");
    const int prod = produto();
    const int id = notaEnvio(op, "1", "0");
    item(id, prod, 10, 2);
    envio->CarregaNota(id);
    for (const char* atualiza : {"N", "", " "})
        envio->BaixaEstoqueNF("1", atualiza);
    EXPECT_TRUE(movimentos(prod).isEmpty());
}

// The instalments move to a new title ("Despesa" for an entry, "Receita" for an exit) and the
// note keeps none of its own.
TEST_F(NF20LancamentosTest, FinanceiroLevaAsParcelasParaUmTitulo)
{
    const int op = operacao();
    for (const char* tipo : {"0", "1"}) {
        SCOPED_TRACE(tipo);
        const int id = notaEnvio(op, tipo, "0");
        parcela(id, 2, QDate(2025, 3, 10), 40);
        parcela(id, 1, QDate(2025, 2, 10), 60);
        envio->CarregaNota(id);
        ASSERT_TRUE(envio->GeraFinanceiroNF());

        const int titulo = scalar("SELECT id_contas_pagar_receber FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toInt();
        ASSERT_GT(titulo, 0);
        EXPECT_EQ(dm().CDS_Movimentacao_MP->value("id_contas_pagar_receber").toInt(), titulo);
        auto t = zel::db::AbrirConsulta("SELECT * FROM contas_pagar_receber WHERE id = :id", {{"id", titulo}});
        EXPECT_EQ(t->value("tipo").toString(), QString(tipo) == "0" ? "Despesa" : "Receita");
        EXPECT_EQ(t->value("numero").toString(), "123");
        EXPECT_EQ(t->value("historico").toString(), "Venda de parafusos");
        EXPECT_EQ(t->value("id_cli_for").toInt(), 1);
        EXPECT_EQ(t->value("tipo_planocontas").toString(), "venda");
        EXPECT_EQ(t->value("emissao").toDate(), QDate::currentDate());

        auto p = zel::db::AbrirConsulta("SELECT numero, vencimento, valor, status, original, id_documento FROM "
                                        "contas_pagar_receber_parcelas WHERE id_contas_pagar_receber = :t ORDER BY numero",
                                        {{"t", titulo}});
        ASSERT_EQ(p->recordCount(), 2);
        EXPECT_EQ(p->valueAt(0, "numero").toInt(), 1);
        EXPECT_EQ(p->valueAt(0, "vencimento").toDate(), QDate(2025, 2, 10));
        EXPECT_DOUBLE_EQ(p->valueAt(0, "valor").toDouble(), 60);
        EXPECT_DOUBLE_EQ(p->valueAt(1, "valor").toDouble(), 40);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(p->valueAt(i, "status").toString(), "Aberta");
            EXPECT_EQ(p->valueAt(i, "original").toString(), "S");
            EXPECT_EQ(p->valueAt(i, "id_documento").toInt(), 1);
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id", {{"id", id}}).toInt(), 0);
    }
}

TEST_F(NF20LancamentosTest, XmlGuardadoVoltaIgualESalvaEmArquivo)
{
    const QByteArray xml = "<NFe><infNFe Id=\"NFe35\">ção</infNFe></NFe>";
    EXPECT_TRUE(nf20::TNF_Envio::GravaXML_db("3524", xml, 1, 77));
    EXPECT_EQ(nf20::TNF_Envio::getXML_db(77, 1), xml);
    EXPECT_TRUE(nf20::TNF_Envio::getXML_db(77, 2).isEmpty());
    EXPECT_TRUE(nf20::TNF_Envio::getXML_db(78, 1).isEmpty());

    EXPECT_TRUE(nf20::TNF_Envio::SalvarXML(77, 1, dir->file("nota.xml")));
    EXPECT_EQ(dir->read("nota.xml"), xml);
    // Nothing stored: no file.
    EXPECT_FALSE(nf20::TNF_Envio::SalvarXML(78, 1, dir->file("nada.xml")));
    EXPECT_FALSE(QFile::exists(dir->file("nada.xml")));
}

// A confirmed entry note (status "5") has no DANFE: the DANFE, PDF and XML actions refuse it.
TEST_F(NF20LancamentosTest, NotaConfirmadaNaoTemDanfe)
{
    const int id = notaEnvio(operacao(), "0", "5");
    envio->CarregaNota(id);
    envio->ImprimirDanfe();
    EXPECT_TRUE(envio->SalvarDanfePDF(dir->path()).isEmpty());
    EXPECT_FALSE(envio->SalvarXMLNota(dir->file("x.xml")));
    EXPECT_EQ(dialogs.texts(), QStringList(3, "Esta nota não possui DANFE!"));
    EXPECT_EQ(sefaz->impressoes, 0);
}
