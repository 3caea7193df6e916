// Transfers: the entry's checks and message, what is stored for each side, and the list's filter.
#include "caixa2_fixture.h"

#include "financial/forms/frm_caixa_transferencia.h"
#include "financial/livro_caixa.h"
#include "financial/transferencia.h"
#include "platform/ui/br_edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace zel::financeiro;

TEST(TransferenciaRegras, CamposFaltandoNaOrdemDaEntrada)
{
    const QDate hoje(2026, 3, 10);
    struct Caso {
        const char* nome;
        TransferenciaEntrada t;
        QString faltando;
        int debitoDepois, creditoDepois;
    };
    auto base = [&] {
        TransferenciaEntrada t;
        t.data = hoje;
        t.numero = "7";
        t.historico = "Depósito";
        t.valor = "150,00";
        return t;
    };
    std::vector<Caso> casos;
    {
        TransferenciaEntrada t = base();
        t.caixaDebito = true;
        t.idDebito = 3;   // left on a side marked cash: cleared
        t.idCredito = 5;
        casos.push_back({"caixa para conta", t, "", 0, 5});
    }
    {
        TransferenciaEntrada t = base();
        t.caixaDebito = t.caixaCredito = true;
        casos.push_back({"caixa para caixa", t, "Contas, Caixa transferir para caixa, ", 0, 0});
    }
    {
        TransferenciaEntrada t = base();
        t.idDebito = t.idCredito = 4;
        casos.push_back({"mesma conta", t, "Contas, ", 4, 4});
    }
    {
        TransferenciaEntrada t;
        t.idCredito = 2;
        // "Número," has no blank: the next item follows it directly
        casos.push_back({"tudo vazio", t, "Data, Número,Historico, Valor, Conta Débito, ", 0, 2});
    }
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ValidarTransferencia(c.t), c.faltando);
        EXPECT_EQ(c.t.idDebito, c.debitoDepois);
        EXPECT_EQ(c.t.idCredito, c.creditoDepois);
    }
    EXPECT_EQ(MensagemCampos("Contas, "), "Campos (Contas, ) devem estar preenchidos antes de salvar!");
}

TEST(TransferenciaRegras, FiltroDaLista)
{
    FiltroTransferencia f;
    f.de = f.ate = "10/03/2026";
    ConsultaTransferencia c = MontarFiltroTransferencia(f);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(c.sql.endsWith("WHERE data between :dt1 and :dt2 order by data")) << c.sql.toStdString();
    // "Data" checked with both dates empty: no date condition and no order
    f.de.clear();
    f.ate.clear();
    c = MontarFiltroTransferencia(f);
    ASSERT_TRUE(c.ok);
    EXPECT_TRUE(c.sql.endsWith("FROM transferencia t ")) << c.sql.toStdString();
    EXPECT_FALSE(c.sql.contains("order by"));
    struct Caso {
        FiltroTransferencia f;
        QString mensagem;
    };
    FiltroTransferencia semTipo;
    semTipo.tipo.clear();
    FiltroTransferencia semConta;
    semConta.conta = true;
    FiltroTransferencia semNumero;
    semNumero.numero = true;
    FiltroTransferencia umaData;
    umaData.de = "10/03/2026";
    for (const Caso& k : {Caso{semTipo, "Selecione um Tipo para filtrar"},
                          Caso{semConta, "Selecione uma Conta para Filtrar!"},
                          Caso{semNumero, "Selecione um Tipo de Numero para Filtrar!"},
                          Caso{umaData, "Digite uma Data válida!"}}) {
        const ConsultaTransferencia r = MontarFiltroTransferencia(k.f);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, k.mensagem);
    }
}

class TransferenciaDbTest : public Financeiro2Test {};

TEST_F(TransferenciaDbTest, CaixaParaContaGravadaELidaNoCaixaComoDespesa)
{
    TFrm_Caixa_Transferencia lista;
    bool exibiu = false;
    TFrm_Caixa_Transferencia::AoExibir() = [&](TFrm_Caixa_Transferencia_Update& d) {
        exibiu = true;
        d.Edt_Historico->setText("Depósito do caixa");
        d.Edt_Numero->setText("12");
        d.Edt_Valor->setText("250,40");
        d.Chk_CaixaDebito->setChecked(true);
        d.Cmb_ContaCredito->setCurrentIndex(d.Cmb_ContaCredito->findData(banco));
        EXPECT_TRUE(d.Btn_SalvarClick());
    };
    lista.Btn_NovoClick();
    TFrm_Caixa_Transferencia::AoExibir() = nullptr;
    ASSERT_TRUE(exibiu);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    zel::db::Query q("SELECT * FROM transferencia");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("caixa_debito").toString(), "S");
    EXPECT_EQ(q.value("caixa_credito").toString(), "N");
    EXPECT_TRUE(q.value("id_debito").isNull());
    EXPECT_EQ(q.value("id_credito").toInt(), banco);
    EXPECT_DOUBLE_EQ(q.value("valor").toDouble(), 250.40);
    EXPECT_EQ(q.value("data").toDate(), QDate::currentDate());
    // the list shows it (default filter: today)
    ASSERT_EQ(lista.VTT->topLevelItemCount(), 1);
    EXPECT_EQ(lista.VTT->topLevelItem(0)->text(3), "250,40");
    EXPECT_EQ(lista.VTT->topLevelItem(0)->text(6), "Banco Teste");

    FiltroCaixa f;
    f.dia1 = f.dia2 = dia(QDate::currentDate());
    const LivroCaixa l = CarregarLivroCaixa(MontarFiltroCaixa(f));
    ASSERT_EQ(l.nos.size(), 1);
    EXPECT_EQ(l.nos[0].raiz.F_Tipo, "Despesa");
    EXPECT_EQ(l.nos[0].raiz.F_Debito, "250,40");
    EXPECT_EQ(l.pago.ParaDouble(), 250.40);
}

TEST_F(TransferenciaDbTest, CaixaParaCaixaRecusadaSemGravar)
{
    TFrm_Caixa_Transferencia_Update d;
    d.Novo();
    d.Edt_Historico->setText("X");
    d.Edt_Numero->setText("1");
    d.Edt_Valor->setText("10,00");
    d.Chk_CaixaDebito->setChecked(true);
    d.Chk_CaixaCredito->setChecked(true);
    EXPECT_FALSE(d.Btn_SalvarClick());
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Campos (Contas, Caixa transferir para caixa, ) devem estar preenchidos antes de salvar!"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transferencia").toInt(), 0);
}

TEST_F(TransferenciaDbTest, ListaPorContaETipo)
{
    exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Outro Banco')");
    const int outro = scalar("SELECT MAX(id) FROM conta").toInt();
    const QDate hoje = QDate::currentDate();
    transferencia(hoje, "10.00", banco, outro, false, false, "B->O", 1);
    transferencia(hoje.addDays(-1), "20.00", outro, banco, false, false, "O->B", 2);
    transferencia(hoje, "30.00", 0, outro, true, false, "C->O", 3);
    struct Caso {
        QString tipo;
        bool data;
        QStringList historicos;
    };
    TFrm_Caixa_Transferencia lista;
    EXPECT_EQ(lista.VTT->topLevelItemCount(), 2);   // today's only
    lista.Chk_Conta->setChecked(true);
    lista.Cmb_Conta->setCurrentIndex(lista.Cmb_Conta->findData(banco));
    for (const Caso& c : {Caso{"Credito", false, {"O->B"}}, Caso{"Debito", false, {"B->O"}},
                          Caso{"Todos", false, {"B->O", "O->B"}}, Caso{"Todos", true, {"B->O"}}}) {
        SCOPED_TRACE(c.tipo.toStdString());
        lista.Cmb_Tipo->setCurrentText(c.tipo);
        lista.Chk_Data->setChecked(c.data);
        ASSERT_TRUE(lista.Filtrar());
        QStringList h;
        for (int i = 0; i < lista.VTT->topLevelItemCount(); ++i)
            h << lista.VTT->topLevelItem(i)->text(2);
        h.sort();
        EXPECT_EQ(h, c.historicos);
    }
}
