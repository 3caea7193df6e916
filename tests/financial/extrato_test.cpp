// The account statement: its filter messages, and r_extrato1's running balance starting from the
// balance before the range (the account's opening value and every earlier movement).
#include "caixa2_fixture.h"

#include "financial/extrato.h"
#include "financial/forms/frm_categoria_extrato.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace zel::financeiro;

class ExtratoTest : public Financeiro2Test {};

// Needs no fixture, as the filter is built from its arguments alone.
TEST(ExtratoFiltro, Mensagens)
{
    struct Caso {
        QString de, ate;
        int conta;
        bool ok;
        QString mensagem;
    };
    // With both dates empty the filter is refused without any message; with just one missing it
    // asks for a valid date.
    for (const Caso& c : {Caso{"", "", 1, false, ""}, Caso{"01/03/2026", "", 1, false, "Digite uma Data válida!"},
                          Caso{"", "31/03/2026", 1, false, "Digite uma Data válida!"},
                          Caso{"01/03/2026", "31/03/2026", 0, false, "Selecione uma Conta para filtrar"},
                          Caso{"01/03/2026", "31/03/2026", 4, true, ""}}) {
        const ConsultaExtrato r = MontarFiltroExtrato(c.de, c.ate, c.conta);
        EXPECT_EQ(r.ok, c.ok) << c.de.toStdString() << "-" << c.ate.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
}

TEST_F(ExtratoTest, SaldoCorrenteComecaNoSaldoAnterior)
{
    const QDate d(2026, 3, 10);
    // Opening value of the account. With the two movements before the range, 1000 + 300 - 100, the
    // statement has to start at 1200.
    exec("UPDATE conta SET valor=1000 WHERE id=:id", {{"id", banco}});
    exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Outro Banco')");
    const int outro = scalar("SELECT MAX(id) FROM conta").toInt();
    const int r = conta("Receita", 9002, "R1");
    const int p = conta("Despesa", 9001, "P1");
    paga(r, 1, "300.00", QDateTime(d.addDays(-2), QTime(9, 0)), "Banco Paga", banco);   // before: +300
    transferencia(d.addDays(-1), "100.00", banco, outro, false, false);                  // before: -100
    paga(r, 2, "50.00", QDateTime(d, QTime(15, 0)), "Banco Paga", banco);                // +50
    paga(p, 1, "20.00", QDateTime(d, QTime(16, 0)), "Banco Paga", banco);                // -20
    transferencia(d.addDays(1), "5.00", 0, banco, true, false, "Do caixa");              // +5
    // Lies on a day of the range but has the status "Paga", not "Banco Paga", and names no
    // account. If it were counted, every balance after it would be off by 999.
    paga(r, 3, "999.00", QDateTime(d, QTime(10, 0)), "Paga");                             // cash: not this account
    paga(r, 4, "777.00", QDateTime(d, QTime(10, 0)), "Banco Paga", outro);                // other account
    // Both ends belong to the range: the payments of the first day and the transfer of the last
    // must all appear.
    ConsultaExtrato c = MontarFiltroExtrato(dia(d), dia(d.addDays(1)), banco);
    ASSERT_TRUE(c.ok);
    const QVector<LinhaExtrato> v = CarregarExtrato(c);
    ASSERT_EQ(v.size(), 3);
    // The starting balance is repeated in each row and does not move with the running one.
    for (const LinhaExtrato& l : v)
        EXPECT_EQ(l.saldo_i, 1200.0);
    EXPECT_EQ(v[0].debito, 50.0);   // in: shown under "Crédito"
    // The balance runs from 1200: + 50 = 1250, - 20 = 1230, + 5 = 1235.
    EXPECT_EQ(v[0].saldo, 1250.0);
    EXPECT_EQ(v[1].credito, 20.0);  // out: shown under "Débito"
    EXPECT_EQ(v[1].saldo, 1230.0);
    // A transfer has no bank number, so this column carries the word "Transferência" and its
    // description instead.
    EXPECT_EQ(v[2].numero_banco, "Transferência Do caixa");
    EXPECT_EQ(v[2].saldo, 1235.0);
    // an empty range: no rows
    EXPECT_TRUE(CarregarExtrato(MontarFiltroExtrato("01/01/2020", "02/01/2020", banco)).isEmpty());

    TFrm_Categoria_Extrato f;
    EXPECT_EQ(f.VTT->topLevelItemCount(), 0);   // empty until "Filtra"
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Selecione uma Conta para filtrar");
    f.Cmb_Conta->setCurrentIndex(f.Cmb_Conta->findData(banco));
    f.Edit_De->setDate(d);
    // The account is now chosen, so the missing end date is the one thing left to refuse.
    f.Edit_Ate->clear();
    EXPECT_FALSE(f.Filtrar());
    EXPECT_EQ(dialogs.lastText(), "Digite uma Data válida!");
    f.Edit_Ate->setDate(d.addDays(1));
    ASSERT_TRUE(f.Filtrar());
    ASSERT_EQ(f.VTT->topLevelItemCount(), 3);
    EXPECT_EQ(f.VTT->headerItem()->text(2), "Crédito");
    // Column 2 is headed "Crédito" but shows the field debito, the money in; column 3 shows
    // credito, the money out, and column 4 the balance.
    EXPECT_EQ(f.VTT->topLevelItem(0)->text(2), "50,00");
    EXPECT_EQ(f.VTT->topLevelItem(1)->text(3), "20,00");
    EXPECT_EQ(f.VTT->topLevelItem(2)->text(4), "1.235,00");
}
