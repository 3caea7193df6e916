// The batch balance (entries - exits - reserved on open exit invoices) and the traceability of a
// batch.
#include "listagem_fixture.h"
#include "reports/listagens/forms/dialogos_lotes.h"
#include "reports/listagens/listagem_lotes.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace relatorios::listagens;

class ListagemLoteTest : public ListagemTest {
protected:
    void SetUp() override
    {
        ListagemTest::SetUp();
        pessoa(1, "Cliente Alfa", "cliente");
        pessoa(2, "Fornecedor Beta", "fornecedor");
        produto(10, "P10", "Antibiótico", "S");
        produto(11, "P11", "Luva", "N");   // no batch control
    }
    void movimento(int produto, double entra, double sai, const QString& lote, const QDate& vencimento,
                   const QDate& data = QDate(2024, 1, 2), int nota = 0, int item = 0)
    {
        sql("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, data, lote, lote_data_vencimento, "
            "ETM_NFE_ID, ETM_NFI_ID) VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8)",
            {++proximo, produto, entra, sai, QDateTime(data, QTime(10, 0)), lote.isEmpty() ? QVariant() : QVariant(lote),
             vencimento.isValid() ? QVariant(QDateTime(vencimento, QTime(0, 0))) : QVariant(),
             nota ? QVariant(nota) : QVariant(), item ? QVariant(item) : QVariant()});
    }
    // A batch quantity reserved on an invoice item.
    void reserva(int nota, const QString& status, int tpnf, int produto, const QString& lote, double quantidade)
    {
        ListagemTest::nota(nota, QString::number(nota), 1, tpnf, status, QDate(2024, 1, 5));
        item(nota * 10, nota, 1, produto, quantidade, quantidade);
        sql("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO) "
            "VALUES (:p0, :p1, :p2, '2025-06-30')",
            {nota * 10, lote, quantidade});
    }
    static QStringList lotes(const QList<QVariantMap>& l)
    {
        QStringList r;
        for (const QVariantMap& m : l)
            r << m.value("lote").toString() + "=" + QString::number(m.value("quantidade").toDouble());
        return r;
    }
    int proximo = 0;
};

TEST_F(ListagemLoteTest, BalanceIsEntriesLessExitsLessWhatOpenExitInvoicesReserve)
{
    movimento(10, 100, 0, "L1", QDate(2025, 6, 30));
    movimento(10, 0, 30, "L1", QDate(2025, 6, 30));
    reserva(1, "A", 1, 10, "L1", 20);   // open exit invoice: reserved
    reserva(2, "F", 1, 10, "L1", 7);    // authorised: not reserved any more
    reserva(3, "A", 0, 10, "L1", 9);    // an entry invoice reserves nothing
    movimento(10, 10, 0, "L0", QDate(2025, 1, 31));   // earlier expiry, listed first
    movimento(10, 5, 5, "LZ", QDate(2025, 3, 31));    // exactly 0
    movimento(11, 50, 0, "X1", QDate(2025, 1, 1));    // product without batch control
    movimento(10, 40, 0, "", QDate());                // no batch

    CriteriosLote c;
    EXPECT_EQ(lotes(SaldoLotes(c)), (QStringList{"L0=10", "L1=50"}));
    c.somenteComEstoque = false;
    EXPECT_EQ(lotes(SaldoLotes(c)), (QStringList{"L0=10", "LZ=0", "L1=50"}));
    c.inicial = QDate(2025, 6, 30);
    c.final = QDate(2025, 6, 30);
    EXPECT_EQ(lotes(SaldoLotes(c)), QStringList{"L1=50"});
    c.final = QDate();   // one date empty: no expiry condition
    EXPECT_EQ(SaldoLotes(c).size(), 3);

    const auto doc = ImprimirLotes({});
    const QString texto = textoPdf(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Lotes")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Quantidade: 60,0000")));
    const auto linhas = linhasXlsx(doc);
    EXPECT_EQ(linhas.value(0), (QStringList{"Código", "Nome", "Unidade", "Vencimento", "Quantidade", "Lote"}));
    EXPECT_EQ(linhas.value(2), (QStringList{"P10", "Antibiótico", "UN", "30/06/2025", "50", "L1"}));
}

TEST_F(ListagemLoteTest, TheDialogLimitsToThePickedProductUntilCleared)
{
    produto(12, "P12", "Vacina", "S");
    movimento(10, 10, 0, "A1", QDate(2025, 1, 31));
    movimento(12, 20, 0, "B1", QDate(2025, 2, 28));
    relatorios::TfrmDialogoRastreabilidadeLote d;
    EXPECT_TRUE(d.ckbExibir->isChecked());
    QList<zel::report::Documento> saidas;
    relatorios::TfrmDialogoListagem::Saida() = [&](QWidget*, const zel::report::Documento& doc) { saidas << doc; };
    estoque::seletor::SeletorInstalado() = [](estoque::seletor::TipoSeletor, bool, const QString&) {
        TFiltro f;
        f.F_retorno = true;
        f.F_id = QStringLiteral("12");
        f.F_nome = QStringLiteral("Vacina");
        f.F_descricao = QStringLiteral("P12");
        return f;
    };
    d.btnPesquisarClienteFornecedorClick();
    estoque::seletor::SeletorInstalado() = nullptr;
    ASSERT_TRUE(d.btnOkClick());
    EXPECT_EQ(com(linhasXlsx(saidas.last()), QStringLiteral("B1")).size(), 1);
    EXPECT_EQ(com(linhasXlsx(saidas.last()), QStringLiteral("A1")).size(), 0);
    d.btnLimparClick();
    ASSERT_TRUE(d.btnOkClick());
    EXPECT_EQ(linhasXlsx(saidas.last()).size(), 3);
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
}

TEST_F(ListagemLoteTest, TraceabilityListsEachEntryWithTheBatchsExits)
{
    nota(50, "501", 2, 0, "F", QDate(2024, 1, 2));
    item(500, 50, 3, 10, 100, 1000);
    nota(60, "601", 1, 1, "F", QDate(2024, 1, 9));
    item(600, 60, 1, 10, 30, 600);
    movimento(10, 100, 0, "L7", QDate(2025, 6, 30), QDate(2024, 1, 2), 50, 500);
    movimento(10, 0, 30, "L7", QDate(2025, 6, 30), QDate(2024, 1, 9), 60, 600);
    movimento(10, 0, 4, "L8", QDate(2025, 6, 30), QDate(2024, 1, 9));   // another batch

    const auto entradas = MovimentosLote(QStringLiteral("L7"), true);
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_EQ(entradas[0].value("PRT_NOME").toString(), QStringLiteral("Fornecedor Beta"));
    EXPECT_EQ(entradas[0].value("NFE_NNF").toString().trimmed(), QStringLiteral("501"));
    EXPECT_EQ(entradas[0].value("NFI_NITEM").toInt(), 3);
    EXPECT_EQ(MovimentosLote(QStringLiteral("L7"), false).size(), 1);

    relatorios::TfrmDialogoRastreabilidade d;
    QList<zel::report::Documento> saidas;
    relatorios::TfrmDialogoListagem::Saida() = [&](QWidget*, const zel::report::Documento& doc) { saidas << doc; };
    d.edtLote->setText(QStringLiteral("L7"));
    ASSERT_TRUE(d.btnOkClick());
    relatorios::TfrmDialogoListagem::Saida() = nullptr;
    const QString texto = textoPdf(saidas[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Rastreabilidade")));
    EXPECT_TRUE(texto.contains(QStringLiteral("P10 - Antibiótico")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Data Saída")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente Alfa")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Quantidade: 1")));
    const auto linhas = linhasXlsx(saidas[0]);
    EXPECT_EQ(com(linhas, QStringLiteral("601")).value(0),
              (QStringList{"09/01/2024", "30", "601", "Cliente Alfa", "1"}));

    // An empty batch number lists nothing.
    d.edtLote->clear();
    EXPECT_TRUE(MovimentosLote(QString(), true).isEmpty());
}

TEST_F(ListagemLoteTest, TraceabilityPrintsEachExitOnceUnderTheEntryOfItsLot)
{
    produto(12, "P12", "Vacina", "S");
    nota(50, "501", 2, 0, "F", QDate(2024, 1, 2));
    item(500, 50, 1, 10, 100, 1000);
    nota(51, "502", 2, 0, "F", QDate(2024, 1, 3));
    item(510, 51, 1, 10, 50, 500);
    nota(52, "503", 2, 0, "F", QDate(2024, 1, 4));
    item(520, 52, 1, 12, 10, 100);
    nota(60, "601", 1, 1, "F", QDate(2024, 1, 9));
    item(600, 60, 1, 10, 30, 600);
    nota(61, "611", 1, 1, "F", QDate(2024, 1, 10));
    item(610, 61, 1, 12, 4, 40);
    // Two entries of the antibiotic's lot L7, one exit of it; the vaccine has a lot L7 of its own.
    movimento(10, 100, 0, "L7", QDate(2025, 6, 30), QDate(2024, 1, 2), 50, 500);
    movimento(10, 50, 0, "L7", QDate(2025, 6, 30), QDate(2024, 1, 3), 51, 510);
    movimento(12, 10, 0, "L7", QDate(2025, 3, 31), QDate(2024, 1, 4), 52, 520);
    movimento(10, 0, 30, "L7", QDate(2025, 6, 30), QDate(2024, 1, 9), 60, 600);
    movimento(12, 0, 4, "L7", QDate(2025, 3, 31), QDate(2024, 1, 10), 61, 610);

    const auto doc = ImprimirRastreabilidade(QStringLiteral("L7"));
    const auto linhas = linhasXlsx(doc);
    EXPECT_EQ(com(linhas, QStringLiteral("601")).size(), 1);
    EXPECT_EQ(com(linhas, QStringLiteral("611")).size(), 1);
    // Each exit sits under its own product's entries: the antibiotic's after notes 501 and 502,
    // the vaccine's after note 503.
    auto posicao = [&](const QString& texto) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].contains(texto))
                return i;
        return -1;
    };
    const int antibiotico = posicao(QStringLiteral("P10 - Antibiótico"));
    const int vacina = posicao(QStringLiteral("P12 - Vacina"));
    ASSERT_GE(antibiotico, 0);
    ASSERT_GE(vacina, 0);
    EXPECT_EQ(com(linhas, QStringLiteral("P10 - Antibiótico")).size(), 1);
    for (const char* n : {"501", "502", "601"}) {
        const int i = posicao(QString::fromLatin1(n));
        EXPECT_GT(i, antibiotico) << n;
        EXPECT_LT(i, vacina) << n;
    }
    EXPECT_GT(posicao(QStringLiteral("503")), vacina);
    EXPECT_GT(posicao(QStringLiteral("611")), posicao(QStringLiteral("503")));
    EXPECT_TRUE(textoPdf(doc).contains(QStringLiteral("Quantidade: 3")));
}
