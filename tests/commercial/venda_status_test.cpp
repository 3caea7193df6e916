#include "comercial_fixture.h"

#include <vector>

using zel::ui::SilentAbort;

namespace {
struct CasoStatus {
    const char* nome;
    std::vector<double> notas;   // note quantity linked to item 1, 2 (0: none)
    const char* tipoAntes;
    const char* venda;
    const char* item1;
    const char* item2;
};
} // namespace

class VendaStatusTest : public ComercialTest {};

// Order of items 10 and 5: the order and item statuses after the recomputation, by note quantities.
TEST_F(VendaStatusTest, StatusDaVendaEDosItensPelasQuantidadesFaturadas)
{
    const std::vector<CasoStatus> casos = {
        {"tudo faturado", {10, 5}, "A", "F", "F", "F"},
        {"faltam 1", {10, 4}, "A", "P", "F", "P"},
        {"nada faturado", {0, 0}, "P", "A", "A", "A"},
        {"cancelado continua cancelado", {0, 0}, "C", "C", "C", "C"},
        {"cancelado com nota continua cancelado", {10, 5}, "C", "C", "C", "C"},
        {"item faturado acima do pedido", {12, 5}, "A", "F", "F", "F"},
        {"so o segundo item", {0, 5}, "A", "P", "A", "F"},
    };
    // The order and its items by two statements, or by one.
    int id = 1;
    for (const bool juntos : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (juntos ? " (uma instrução)" : " (duas instruções)"));
            pedido(id, {10, 5}, QString::fromLatin1(c.tipoAntes));
            for (int i = 0; i < 2; ++i)
                if (c.notas[i] > 0)
                    notaItem(id * 10 + i, id * 100 + i + 1, c.notas[i]);
            if (juntos) {
                EXPECT_TRUE(dm().AtualizarStatusVendaEItensPorVenda(id, true));
            } else {
                EXPECT_TRUE(dm().AtualizarStatusVendaPorVenda(id, true));
                EXPECT_TRUE(dm().AtualizarStatusVendaItemPorVenda(id, true));
            }
            EXPECT_EQ(tipoVenda(id), QLatin1String(c.venda));
            EXPECT_EQ(tipoItem(id * 100 + 1), QLatin1String(c.item1));
            EXPECT_EQ(tipoItem(id * 100 + 2), QLatin1String(c.item2));
            EXPECT_DOUBLE_EQ(faturado(id * 100 + 1), c.notas[0]);
            EXPECT_DOUBLE_EQ(faturado(id * 100 + 2), c.notas[1]);
            ++id;
        }
    // An order without items is open; cancelled, it stays so.
    for (const char* antes : {"F", "C"}) {
        pedido(id, QList<double>(), QString::fromLatin1(antes));
        EXPECT_TRUE(dm().AtualizarStatusVendaEItensPorVenda(id, false));
        EXPECT_EQ(tipoVenda(id), QLatin1String(antes) == QLatin1String("C") ? "C" : "A");
        ++id;
    }
    // The per-item routines reach the same result for one item and its order.
    pedido(50, {10, 5});
    notaItem(500, 5001, 4);
    dm().AtualizarStatusVendaItemPorVendaItem(5001, false);
    dm().AtualizarStatusVendaPorVendaItem(5001, false);
    EXPECT_EQ(tipoItem(5001), "P");
    EXPECT_EQ(tipoItem(5002), "A");   // not touched by the one-item routine
    EXPECT_EQ(tipoVenda(50), "P");
}

// The unit conversion of a note item: quantity counted towards its order item.
TEST_F(VendaStatusTest, ConversaoDeUnidadeDoItemDaNota)
{
    struct Caso {
        const char* nome;
        QVariant ucom, uconv, fator;
        double contado;
    };
    const std::vector<Caso> casos = {
        {"caixa convertida em caixa de 12", "CX", "CX", 12.0, 24},
        {"unidade de conversao diferente", "CX", "UN", 12.0, 2},
        {"sem unidade de conversao usa o fator", "CX", QVariant(), 12.0, 24},
        {"sem unidade e sem fator", "CX", QVariant(), QVariant(), 2},
        {"mesma unidade sem fator", "UN", "UN", QVariant(), 2},
    };
    int id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        pedido(id, {100});
        notaItem(id, id * 100 + 1, 2, c.ucom, c.uconv, c.fator);
        dm().AtualizarStatusVendaItemPorVenda(id, false);
        EXPECT_DOUBLE_EQ(faturado(id * 100 + 1), c.contado);
        ++id;
    }
}

TEST_F(VendaStatusTest, UltrapassouQuantidadeDoPedido)
{
    pedido(1, {10});
    notaItem(1, 101, 6);   // other notes: 6 of 10
    notaItem(2, 101, 3);   // the note item being changed: not counted against itself
    struct Caso {
        int vni, nfi;
        double quantidade;
        bool passou;
    } casos[] = {
        {101, 2, 4, false},      // 4 + 6 = 10: not over
        {101, 2, 4.0001, true},  // strictly over, no tolerance
        {101, 99, 1.5, true},    // a new note item counts both 6 and 3
        {101, 99, 1, false},
        {999, 2, 0, false},      // no such order item: over only when a quantity is given
        {999, 2, 0.5, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.vni).arg(c.nfi).arg(c.quantidade).toStdString());
        EXPECT_EQ(dm().GetUltrapassouQuantidade(c.vni, c.nfi, -1, -1, c.quantidade), c.passou);
    }
}

TEST_F(VendaStatusTest, NovoItemNovoNumeroETotal)
{
    // A new order through the list dataset: defaults, id and the six-digit number.
    auto* p = dm().cdsPedido;
    p->open();
    p->append();
    EXPECT_EQ(p->value("VND_TIPO").toString(), "A");
    EXPECT_EQ(p->value("VND_CONDICIONAL").toString(), "N");
    EXPECT_EQ(p->value("VND_DATA_CADASTRO").toDate(), QDate::currentDate());
    p->setValue("VND_PRT_CLIENTE_ID", 10);
    p->post();
    EXPECT_EQ(p->value("VND_NUMERO").toString(), "000001");
    EXPECT_EQ(p->value("nome_cliente").toString(), "Mercado Bom Preço");
    EXPECT_EQ(p->value("VND_TIPO_DESCRICAO").toString(), "Aberto");
    EXPECT_EQ(scalar("SELECT VND_NUMERO FROM VENDA").toString(), "000001");
    EXPECT_EQ(TDMManutencaoComercial::NovoNumeroVenda(), "000002");

    pedido(5, {1, 1, 1});
    exec("UPDATE VENDA_ITEM SET VNI_ITEM = 5 WHERE VNI_ID = 503");
    EXPECT_EQ(dm().GetNovoItemVenda(5), 6);
    EXPECT_EQ(dm().GetNovoItemVenda(6), 1);
    EXPECT_DOUBLE_EQ(dm().GetTotalVenda(5), 30);
    EXPECT_DOUBLE_EQ(dm().GetTotalVenda(6), 0);
}

TEST_F(VendaStatusTest, CancelarPedidoMarcaVendaEItensNumaTransacao)
{
    pedido(1, {10, 5});
    EXPECT_TRUE(dm().CancelarPedido(1));
    EXPECT_EQ(tipoVenda(1), "C");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM WHERE VNI_VND_ID = 1 AND VNI_TIPO = 'C'").toInt(), 2);

    // The item update fails: the order update goes back with it.
    pedido(2, {10});
    COMO_ADMINISTRADOR("RENAME TABLE VENDA_ITEM TO VENDA_ITEM_X");
    EXPECT_THROW(dm().CancelarPedido(2), SilentAbort);
    COMO_ADMINISTRADOR("RENAME TABLE VENDA_ITEM_X TO VENDA_ITEM");
    EXPECT_EQ(tipoVenda(2), "A");
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível atualizar a geração de NFe. Motivo: "));
}

// A failing recomputation: its own warning with Transacao, an exception with the same text without.
TEST_F(VendaStatusTest, FalhaNaAtualizacaoDoStatus)
{
    pedido(1, {10});
    COMO_ADMINISTRADOR("RENAME TABLE NOTA_FISCAL_ITEM TO NOTA_FISCAL_ITEM_X");
    const QString item = "Não foi possível atualizar o status do item da venda. Motivo: ";
    const QString venda = "Não foi possível atualizar o status da venda. Motivo: ";
    struct Caso {
        const char* nome;
        std::function<bool(bool)> rotina;
        QString texto;
    } casos[] = {
        {"itens por venda", [&](bool t) { return dm().AtualizarStatusVendaItemPorVenda(1, t); }, item},
        {"item", [&](bool t) { return dm().AtualizarStatusVendaItemPorVendaItem(101, t); }, item},
        {"venda", [&](bool t) { return dm().AtualizarStatusVendaPorVenda(1, t); }, venda},
        {"venda pelo item", [&](bool t) { return dm().AtualizarStatusVendaPorVendaItem(101, t); }, item},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        EXPECT_THROW(c.rotina(true), SilentAbort);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.lastText().startsWith(c.texto)) << dialogs.lastText().toStdString();
        dialogs.clear();
        try {
            c.rotina(false);
            ADD_FAILURE() << "sem exceção";
        } catch (const zel::db::DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(c.texto));
        }
        EXPECT_TRUE(dialogs.shown().empty());
    }
    COMO_ADMINISTRADOR("RENAME TABLE NOTA_FISCAL_ITEM_X TO NOTA_FISCAL_ITEM");
}

TEST_F(VendaStatusTest, GradeRestanteDescricaoEPedidosDaNota)
{
    exec("INSERT INTO GRADE (GRD_ID, GRD_NOME) VALUES (1, 'Camisetas')");
    exec("INSERT INTO GRADE_LINHA (GRL_ID, GRL_GRD_ID, GRL_SIGLA, GRL_NOME) VALUES (1, 1, 'AZ', 'Azul'), (2, 1, 'VM', 'Vermelho')");
    exec("INSERT INTO GRADE_COLUNA (GRC_ID, GRC_GRD_ID, GRC_SIGLA, GRC_NOME) VALUES (1, 1, 'P', 'Pequeno'), (2, 1, 'M', 'Médio')");
    pedido(1, {10});
    zel::db::DataSet g;
    g.addField("Linha", zel::db::FieldType::Integer);
    g.addField("Coluna", zel::db::FieldType::Integer);
    g.addField("Quantidade", zel::db::FieldType::Float);
    g.createDataSet();
    for (auto [l, c, q] : {std::tuple{1, 1, 4.0}, std::tuple{2, 2, 6.0}}) {
        g.append();
        g.setValue("Linha", l);
        g.setValue("Coluna", c);
        g.setValue("Quantidade", q);
        g.post();
    }
    dm().GravarVendaItemGrade(101, g);
    dm().GravarVendaItemGrade(101, g);   // replaces, never adds
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM_GRADE WHERE VIG_VNI_ID = 101").toInt(), 2);
    EXPECT_EQ(dm().GetVendaItemGradeDescricao(101), "VM - M - 6,00; AZ - P - 4,00; ");
    EXPECT_EQ(dm().GetVendaItemGradeDescricao(102), "");

    notaItem(7, 101, 4);
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_NFE_ID = 77 WHERE NFI_ID = 7");
    exec("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) "
         "VALUES (7, 1, 1, 4)");
    auto resto = dm().GetVendaItemGradeImportarDefault(101);
    ASSERT_EQ(resto->recordCount(), 1);   // the blue/small cell is fully invoiced
    EXPECT_EQ(resto->value("Linha").toInt(), 2);
    EXPECT_DOUBLE_EQ(resto->value("Quantidade").toDouble(), 6);
    EXPECT_EQ(dm().GetPedidoNotaFiscal(77), QList<int>{1});
    EXPECT_TRUE(dm().GetPedidoNotaFiscal(78).isEmpty());
}

TEST(VendaTextos, CpfCnpjEDescricoes)
{
    EXPECT_EQ(FormatarCpfCnpj("12345678901"), "123.456.789-01");
    EXPECT_EQ(FormatarCpfCnpj("11.222.333/0001-81"), FormatarCpfCnpj("11222333000181"));
    EXPECT_EQ(FormatarCpfCnpj("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatarCpfCnpj("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormatarCpfCnpj("123"), "");
    EXPECT_EQ(ExtrairDigitos(QString::fromUtf8("a1²b2٣3")), "123");
    EXPECT_EQ(TDMManutencaoComercial::DescricaoStatusVenda("F"), "Baixado");
    EXPECT_EQ(TDMManutencaoComercial::DescricaoStatusItem(" F "), "Fechado");
    EXPECT_EQ(TDMManutencaoComercial::DescricaoStatusVenda("X"), "Cancelado");
    EXPECT_EQ(TDMManutencaoComercial::DescricaoTipoFrete(1), "1 - Por conta do destinatário/remetente");
}
