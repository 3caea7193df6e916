/*
 * Drives the older payment-condition, block-code and order-block forms through their widgets and
 * handlers, then checks the dialogs, the data set states and the stored rows. Control follows a
 * user's path: a code is typed and left, which loads or starts a record, fields are filled, and a
 * save or finish handler writes them. Setting text from code moves no focus, so the enter and exit
 * handlers must be called by hand, in that order. Dialogs are recorded: clearing them marks the
 * point from which messages count, and an answer is queued before the call that asks the question.
 */
#include "legado_fixture.h"

#include "commercial/legacy/forms/fveconpag_man.h"
#include "commercial/legacy/forms/fvecodblo_man.h"
#include "commercial/legacy/regras_legado.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zel::comercial::legado;
using zel::db::DataSet;

namespace legado_telas_test {
// Types a due-date line and saves it with "Salvar".
void linha(Tfveconpag_man& f, int dup, int dias, const QString& texto, const QString& perc)
{
    // The number is set again after the enter handler, so whatever that handler leaves in the box,
    // the exit handler works on dup.
    f.num_dup->setText(QString::number(dup));
    f.num_dupEnter();
    f.num_dup->setText(QString::number(dup));
    f.num_dupExit();
    f.qtde_dias->setText(QString::number(dias));
    f.texto->setCurrentText(texto);
    // perc is written with a decimal comma, as a user types it: "33,34" ends up stored as 33.34.
    f.percentual->setText(perc);
    f.b_salvarClick();
}

TEST_F(LegadoTest, PaymentConditionNewCodeTakesWeekendsFromParameter)
{
    // The parameter works in reverse: "Sim" makes Saturday and Sunday start as "Não", and "Não"
    // makes them start as "Sim". Friday is "Sim" in both rounds, so only the weekend follows the
    // parameter.
    for (const QString& param : {QStringLiteral("Sim"), QStringLiteral("Não")}) {
        exec("UPDATE parametros SET flag_final_sem = :p", {{"p", param}});
        Tfveconpag_man f;
        f.codigo->setText("12");
        f.codigoExit();
        // The checks below read the defaults of the newly started row, so they mean nothing unless
        // the unknown code has put the data set into insert.
        ASSERT_EQ(f.cds_faconpag->state(), DataSet::State::Insert);
        const QString esperado = param == "Sim" ? "Não" : "Sim";
        EXPECT_EQ(f.cds_faconpag->value("FLAG_SAB").toString(), esperado);
        EXPECT_EQ(f.cds_faconpag->value("FLAG_DOM").toString(), esperado);
        EXPECT_EQ(f.cds_faconpag->value("FLAG_SEX").toString(), "Sim");
        EXPECT_EQ(f.cds_faconpag->value("FLAG_BOLETO").toString(), "Não");
        EXPECT_EQ(f.cds_faconpag->value("DIVISAO").toString(), "Número duplicatas");
        EXPECT_FALSE(f.b_pesquisa->isEnabled());
    }
    // A fresh form, so the empty code is judged without a half-entered record from the loop.
    Tfveconpag_man f;
    f.codigo->clear();
    f.codigoExit();
    consistencia("Código inválido.");
}

TEST_F(LegadoTest, PaymentConditionLinesAreCheckedWhenFinished)
{
    Tfveconpag_man f;
    f.codigo->setText("30");
    f.codigoExit();
    f.descricao->setText("30/60/90");
    f.qtde_dup->setText("3");
    f.divisao->setCurrentText("Percentual");
    f.campoExit("DESCRICAO", f.descricao);
    EXPECT_TRUE(dialogs.shown().empty());
    linha(f, 1, 30, "À vista", "33,33");
    linha(f, 2, 60, "À vista", "33,33");
    // Lines saved with "Salvar" are stored at once.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FAITECPG WHERE CODIGO = 30").toInt(), 2);
    // Two lines for three duplicates, and 66,66 instead of 100 percent: with both wrong, the
    // message expected is the one about the count.
    f.b_finalizarClick();
    consistencia("Quantidade de vencimentos digitados não confere com o número de duplicatas informado.");
    // The condition itself is written only when finishing succeeds, although its lines are already
    // in the table.
    EXPECT_FALSE(scalar("SELECT CODIGO FROM FACONPAG WHERE CODIGO = 30").isValid());
    // Now the count is right, but 3 x 33,33 = 99,99, and even 0,01 short of 100 is refused.
    linha(f, 3, 90, "À vista", "33,33");
    f.b_finalizarClick();
    consistencia("Percentuais somados não totalizam 100%.");
    // Typing an existing number edits its line.
    linha(f, 3, 90, "À vista", "33,34");
    EXPECT_EQ(f.cds_faitecpg->recordCount(), 3);
    // The earlier refusals are cleared so that the empty list below speaks for this finish alone.
    dialogs.clear();
    f.b_finalizarClick();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(scalar("SELECT EXPORTAR FROM FACONPAG WHERE CODIGO = 30").toString(), "Sim");
    EXPECT_EQ(scalar("SELECT DATA_CAD FROM FACONPAG WHERE CODIGO = 30").toDate(), QDate::currentDate());
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM FACONPAG WHERE CODIGO = 30").toString(), "30/60/90");
    EXPECT_DOUBLE_EQ(scalar("SELECT PERCENTUAL FROM FAITECPG WHERE CODIGO = 30 AND NUM_DUP = 3").toDouble(), 33.34);
    // A successful finish empties the code box, and the same form is then used for the next code.
    EXPECT_TRUE(f.codigo->text().isEmpty());

    // Reopened: edit state, lines loaded, first number shown; a change stamps DATA_ALT.
    f.codigo->setText("30");
    f.codigoExit();
    EXPECT_EQ(f.cds_faconpag->state(), DataSet::State::Edit);
    EXPECT_EQ(f.num_dup->text(), "1");
    f.b_finalizarClick();
    EXPECT_EQ(scalar("SELECT DATA_ALT FROM FACONPAG WHERE CODIGO = 30").toDate(), QDate::currentDate());

    // Field checks when a field is left.
    f.codigo->setText("30");
    f.codigoExit();
    f.qtde_dup->setText("0");
    f.campoExit("QTDE_DUP", f.qtde_dup);
    consistencia("Quantidade de duplicatas deve ser maior ou igual a zero.");
    // The refusal needs two things at once: an IPI treatment other than the shared one on the
    // condition, and "Adiantado" on a line. The treatment is therefore set before the line's text
    // is left.
    f.flag_ipi->setCurrentText("I.P.I. na 1a. duplicata");
    f.num_dup->setText("1");
    f.num_dupExit();
    f.texto->setCurrentText("Adiantado");
    f.campoExit("TEXTO", f.texto);
    consistencia("Não é permitido texto Adiantado para tratamento de IPI/ICMS diferente de Rateio de duplicata.");

    // "Excluir" takes the condition and every line.
    dialogs.clear();
    // Queued before Excluir(), which asks for confirmation while it runs.
    dialogs.answer(zel::ui::BtnYes);
    f.Excluir();
    EXPECT_EQ(dialogs.shown().at(0).text, "Deseja excluir o registro e todos os seus vencimentos?");
    EXPECT_EQ(dialogs.shown().at(0).caption, "Confirmação");
    // Both tables are checked, since a line left behind would have no condition to belong to.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FAITECPG WHERE CODIGO = 30").toInt(), 0);
    EXPECT_FALSE(scalar("SELECT CODIGO FROM FACONPAG WHERE CODIGO = 30").isValid());
}

TEST_F(LegadoTest, PaymentConditionWithoutLinesIsDroppedWhenFinished)
{
    exec("INSERT INTO FACONPAG (CODIGO, DESCRICAO, QTDE_DUP) VALUES (40, 'Sem linhas', 1)");
    Tfveconpag_man f;
    f.codigo->setText("40");
    f.codigoExit();
    // The row is already stored, so finishing has to delete it: a condition with no due dates is
    // not kept.
    f.b_finalizarClick();
    EXPECT_FALSE(scalar("SELECT CODIGO FROM FACONPAG WHERE CODIGO = 40").isValid());
    // A new condition without lines is only discarded.
    f.codigo->setText("41");
    f.codigoExit();
    f.b_finalizarClick();
    EXPECT_FALSE(scalar("SELECT CODIGO FROM FACONPAG WHERE CODIGO = 41").isValid());
    // After the discard the data set is closed, not left in insert with an empty row.
    EXPECT_FALSE(f.cds_faconpag->active());
}

TEST_F(LegadoTest, PaymentConditionRefusedRowsAreShownAndStayOnScreen)
{
    Tfveconpag_man f;
    f.codigo->setText("50");
    f.codigoExit();
    f.descricao->setText("À vista");
    f.qtde_dup->setText("1");
    // Another user stored line 1 of the same code meanwhile: the line is refused, said, and stays.
    exec("INSERT INTO FAITECPG (CODIGO, NUM_DUP, QTDE_DIAS, PERCENTUAL) VALUES (50, 1, 0, 100)");
    dialogs.clear();
    linha(f, 1, 10, "À vista", "100");
    // Asserted before the first entry is read, and it also shows that the refusal is reported once
    // only.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Erro");
    EXPECT_TRUE(dialogs.lastText().contains("Duplicate entry")) << dialogs.lastText().toStdString();
    // The refused line keeps the typed 10 days and stays in editing, while the other user's row
    // keeps its 0 days. The finish button stays off, so the condition cannot be closed over an
    // unsaved line.
    EXPECT_TRUE(f.cds_faitecpg->editing());
    EXPECT_EQ(f.qtde_dias->text(), "10");
    EXPECT_FALSE(f.b_finalizar->isEnabled());
    EXPECT_EQ(scalar("SELECT QTDE_DIAS FROM FAITECPG WHERE CODIGO = 50 AND NUM_DUP = 1").toInt(), 0);

    // Dropping a condition without lines that the database refuses to delete keeps it on screen.
    exec("INSERT INTO FACONPAG (CODIGO, DESCRICAO, QTDE_DUP) VALUES (60, 'Em uso', 1)");
    // Makes any delete on the table fail with a known text, so the refusal can be recognised in
    // the dialog.
    exec("CREATE TRIGGER condicao_em_uso BEFORE DELETE ON FACONPAG FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Condicao em uso'");
    // A second form, because the first still holds its refused line.
    Tfveconpag_man g;
    g.codigo->setText("60");
    g.codigoExit();
    dialogs.clear();
    g.b_finalizarClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().contains("Condicao em uso")) << dialogs.lastText().toStdString();
    EXPECT_EQ(g.codigo->text(), "60");
    // The failed delete must not close the record: the code, the open data set and the stored row
    // are all still there.
    EXPECT_TRUE(g.cds_faconpag->active());
    EXPECT_TRUE(scalar("SELECT CODIGO FROM FACONPAG WHERE CODIGO = 60").isValid());
}

TEST_F(LegadoTest, PaymentConditionSearch)
{
    exec("INSERT INTO FACONPAG (CODIGO, DESCRICAO, QTDE_DUP) VALUES (1, 'À vista', 1), (2, '30 DIAS', 1), (3, '30/60', 2)");
    Tfveconpag_pes p;
    p.FormShow();
    EXPECT_EQ(p.ordem->currentText(), "Descrição");
    // ordem is the index in the order box, 0 for the description and 1 for the code. A description
    // search matches a part of the text, while a code search is a lower bound: "2" gives 2 and 3.
    // codigos is compared as a list, so the order of the rows counts too.
    struct Caso {
        int ordem;
        QString texto;
        QList<int> codigos;
    } casos[] = {
        {0, "30 d", {2}},        // any case, anywhere in the description
        {0, "30", {2, 3}},
        {0, "%", {}},            // typed wildcards are plain text
        {0, "'", {}},
        {1, "", {1, 2, 3}},      // empty code: from 0 upward
        {1, "2", {2, 3}},
    };
    for (const Caso& c : casos) {
        p.ordem->setCurrentIndex(c.ordem);
        p.procura->setText(c.texto);
        p.b_aplicarClick();
        QList<int> r;
        for (int i = 0; i < p.cds_pesq->recordCount(); ++i)
            r << p.cds_pesq->valueAt(i, "codigo").toInt();
        EXPECT_EQ(r, c.codigos) << c.texto.toStdString();
    }
    // The last case left codes 2 and 3 in the list, so index 1 is code 3; choosing it hands back
    // its code and description through the two return fields.
    p.cds_pesq->moveTo(1);
    p.b_selecionaClick();
    EXPECT_EQ(p.retorno, "3");
    EXPECT_EQ(p.desc_retorno, "30/60");
}

TEST_F(LegadoTest, BlockCodesAreSystemRows)
{
    Tfvecodblo_man f;
    // A code with no row is refused instead of opening an insert, and saving stays disabled.
    f.codigo->setText("5");
    f.codigoExit();
    consistencia("Inclusão não permitida, tabela interna do sistema.");
    EXPECT_FALSE(f.b_gravar->isEnabled());

    // numero tells whether the number box shows, with rotulo as its label, and margens whether the
    // two margin boxes do. Codes 2 and 20 share one box under different labels, 21 uses the
    // margins, and 1 uses neither.
    struct Caso {
        int codigo;
        bool numero, margens;
        QString rotulo;
    } casos[] = {{2, true, false, "Número de dias após vencimento"},
                 {20, true, false, "Número de pedidos para análise"},
                 {21, false, true, {}},
                 {1, false, false, {}}};
    for (const Caso& c : casos) {
        // Every case starts from Novo(), so what shows depends on the code just entered and not on
        // the one before.
        f.Novo();
        f.codigo->setText(QString::number(c.codigo));
        f.codigoExit();
        // The form is never shown here, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the box would appear if the form did.
        EXPECT_EQ(f.num_pedidos->isVisibleTo(&f), c.numero) << c.codigo;
        EXPECT_EQ(f.margem_menor->isVisibleTo(&f), c.margens) << c.codigo;
        EXPECT_EQ(f.margem_maior->isEnabled(), c.margens) << c.codigo;
        if (c.numero)
            EXPECT_EQ(f.lbl_num_pedidos->text(), c.rotulo);
    }
    // A code without its activation row gets one on the first save.
    f.Novo();
    f.codigo->setText("21");
    f.codigoExit();
    // Code 21 has its row in VECODBLO but none yet in VEBLOATI, so only the activation side is in
    // insert.
    ASSERT_EQ(f.cds_vebloati->state(), DataSet::State::Insert);
    f.situacaoEnter();
    f.situacao->setCurrentText("Ativo");
    f.margem_menor->setText("2,5");
    f.margem_maior->setText("7,25");
    f.b_gravarClick();
    EXPECT_EQ(scalar("SELECT ATIVO_INATIVO FROM VEBLOATI WHERE CODIGO = 21").toString(), "Ativo");
    EXPECT_DOUBLE_EQ(scalar("SELECT MARGEM_MAIOR FROM VEBLOATI WHERE CODIGO = 21").toDouble(), 7.25);
    EXPECT_EQ(scalar("SELECT DATA_ALT FROM VECODBLO WHERE CODIGO = 21").toDate(), QDate::currentDate());
    // Saving stamps the block code's own row but adds none: there are still nine.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VECODBLO").toInt(), 9);
    // Stored: edited, not added.
    f.codigo->setText("21");
    f.codigoExit();
    EXPECT_EQ(f.cds_vebloati->state(), DataSet::State::Edit);
    f.situacao->setCurrentText("Inativo");
    f.b_gravarClick();
    EXPECT_EQ(scalar("SELECT ATIVO_INATIVO FROM VEBLOATI WHERE CODIGO = 21").toString(), "Inativo");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VEBLOATI").toInt(), 1);

    Tfvecodblo_pes p;
    p.FormShow();
    // Matches "Preço diferente da tabela", the description of code 21, in spite of the capital
    // letter.
    p.procura->setText("preço");
    p.b_aplicarClick();
    ASSERT_EQ(p.cds_pesq->recordCount(), 1);
    p.b_selecionaClick();
    EXPECT_EQ(p.retorno, "21");
    // The state comes back with the code, and it is the one saved last above.
    EXPECT_EQ(p.ati_inat_retorno, "Inativo");
}

TEST_F(LegadoTest, OrderBlockList)
{
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome) VALUES (77, 'cliente', 'Comercial Beta')");
    exec("INSERT INTO facadped (cod_estab, pedido, cliente, situacao) VALUES (1, 345, 77, 'Emitido')");
    exec("INSERT INTO vecadpeb (cod_estab, pedido, cod_blo, data_blo) VALUES (1, 345, 2, '2024-05-02'), (1, 345, 21, '2024-05-02')");
    Tfvecadped_blo f;
    // The order is handed over before FormShow(), which loads the blocks for it.
    f.estab_par = 1;
    f.pedido_par = 345;
    f.FormShow();
    // The numbers are padded with zeros: establishment 1 to four digits, order 345 and customer 77
    // to six.
    EXPECT_EQ(f.lbl_pedido->text(), "Pedido: 0001/000345");
    EXPECT_EQ(f.lbl_cliente->text(), "Cliente: 000077 Comercial Beta");
    ASSERT_EQ(f.cds_bloqueios->recordCount(), 2);
    // The block row holds only the code 21; its text is looked up from the block codes.
    EXPECT_EQ(f.cds_bloqueios->valueAt(1, "descricao").toString(), "Preço diferente da tabela");
}

TEST_F(LegadoTest, PointKeyTypesTheDecimalCommaInNumberBoxes)
{
    Tfveconpag_man f;
    f.codigo->setText("50");
    f.codigoExit();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QLineEdit* e : {static_cast<QLineEdit*>(f.encargos), static_cast<QLineEdit*>(f.valor_minimo)}) {
        e->clear();
        // Real key events are sent because setText() would bypass the key handling that turns the
        // point into a comma.
        QTest::keyClicks(e, "12.5");
        EXPECT_EQ(e->text(), "12,5");
    }
    // The description takes the point as typed.
    f.descricao->clear();
    QTest::keyClicks(f.descricao, "a.b");
    EXPECT_EQ(f.descricao->text(), "a.b");
}

} // namespace legado_telas_test
