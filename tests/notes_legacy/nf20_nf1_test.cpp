// The paper note laid out from a stored note: what it shows, its items over several pages, and
// the instalments once the send moved them to the note's financial title.
#include "nf20_nota_fixture.h"

#include "notes_legacy/nf20_nf1.h"
#include "platform/report/documento.h"

namespace {

class NF20NF1Test : public NF20NotaTest {
protected:
    void TearDown() override
    {
        dm().CDS_NF1->close();
        NF20NotaTest::TearDown();
    }
    static QStringList textos(const zel::report::Pagina& p)
    {
        QStringList r;
        for (const zel::report::Item& i : p.itens)
            if (i.tipo == zel::report::Item::Tipo::Texto)
                r << i.texto;
        return r;
    }
    static QStringList textos(const zel::report::Documento& d)
    {
        QStringList r;
        for (const zel::report::Pagina& p : d.paginas)
            r << textos(p);
        return r;
    }
};

TEST_F(NF20NF1Test, ShowsTheNote)
{
    exec("UPDATE nf_movimentacao SET valor_frete = 4.5, informacoes_complemateres = 'Pedido 4512', "
         "placa_transportadora = 'ABC1234', uf_transportadora = 'SP', especie = 'Caixa', quantidade_vol = 2 "
         "WHERE id = :id",
         {{"id", id}});
    const int p2 = novoProduto("P2", "Arruela lisa");
    item(id, p2, 1234.5, 0, 2);
    int chamadas = 0;
    zel::report::Documento doc;
    nf20::ImprimirNF1(id, [&](const zel::report::Documento& d) {
        ++chamadas;
        doc = d;
    });
    EXPECT_EQ(chamadas, 1);
    ASSERT_EQ(doc.quantidadePaginas(), 1);
    const QStringList t = textos(doc);
    for (const char* esperado :
         {"NOTA FISCAL", "Saída", "Nº 123", "Série 1", "Zelmora Demonstração Indústria e Comércio Ltda",
          "Venda de mercadoria", "Cliente Destinatário SA", "11.444.777/0001-61", "Avenida Paulista, 2000", "São Paulo",
          "15/03/2024", "10:30", "P1", "Parafuso sextavado", "Arruela lisa", "73181500", "5102", "3,0000", "9,0000",
          "27,00", "1.234,5000", "2.469,00", "4,50", "Transportes Rápidos Ltda", "0 - Emitente", "ABC1234", "Caixa",
          "Campinas", "Pedido 4512", "1: 15/04/2024 27,00", "Página 1 de 1"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    }

    // The page, to be looked at when screenshots are asked for.
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!pasta.isEmpty())
        zel::report::imagemPagina(doc, 0, 110).save(pasta + QStringLiteral("/nf20_nf1.png"));

    exec("UPDATE nf_movimentacao SET f_tipo = '0' WHERE id = :id", {{"id", id}});
    EXPECT_TRUE(textos(nf20::DocumentoNF1(id)).contains("Entrada"));
}

// Many items run over pages, the column heading repeating on each.
TEST_F(NF20NF1Test, ItemsOverPages)
{
    for (int i = 0; i < 70; ++i)
        item(id, produto, 1, 0, 1);
    const zel::report::Documento doc = nf20::DocumentoNF1(id);
    ASSERT_GE(doc.quantidadePaginas(), 2);
    int linhas = 0;
    for (const zel::report::Pagina& p : doc.paginas) {
        const QStringList t = textos(p);
        EXPECT_TRUE(t.contains("DADOS DO PRODUTO"));
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(p.numero).arg(doc.quantidadePaginas())));
        linhas += int(t.count("Parafuso sextavado"));
    }
    EXPECT_EQ(linhas, 71);
    // The summary prints once, on the last page.
    EXPECT_TRUE(textos(doc.paginas.last()).contains("VALOR TOTAL DA NOTA"));
    EXPECT_FALSE(textos(doc.paginas.first()).contains("VALOR TOTAL DA NOTA"));
}

// The tax boxes print each amount as the program's other papers show it, rounded once from the
// amount as stored (four places): 2,675 is 2,68 and 10,045 is 10,05, never the 2,67 and 10,04 of
// their binary values.
TEST_F(NF20NF1Test, TaxBoxesRoundedOnceFromTheStoredAmount)
{
    exec("UPDATE nf_movimentacao SET base_calc_icms = 10.045, valor_icms = 2.675 WHERE id = :id", {{"id", id}});
    const zel::report::Documento doc = nf20::DocumentoNF1(id);
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains("10,05")) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains("2,68")) << t.join(" | ").toStdString();
    EXPECT_FALSE(t.contains("10,04"));
    EXPECT_FALSE(t.contains("2,67"));
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!pasta.isEmpty())
        zel::report::salvaPdf(doc, pasta + QStringLiteral("/nf20_nf1_impostos.pdf"));
}

// Once the send posted the instalments to the note's title, they come from there.
TEST_F(NF20NF1Test, InstalmentsOfTheTitle)
{
    exec("INSERT INTO contas_pagar_receber (id, historico) VALUES (901, 'NF')");
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor, status) VALUES "
         "(901, 1, '2024-04-15', 13.5, 'Aberta'), (901, 2, '2024-05-15', 13.5, 'Aberta')");
    exec("DELETE FROM nf_movimentacao_parcelas");
    exec("UPDATE nf_movimentacao SET id_contas_pagar_receber = 901 WHERE id = :id", {{"id", id}});
    EXPECT_TRUE(textos(nf20::DocumentoNF1(id)).contains("1: 15/04/2024 13,50   2: 15/05/2024 13,50"));
}

} // namespace
