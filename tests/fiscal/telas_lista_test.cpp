// The note list frame: its filters against the database and the actions it starts.
#include "telas_fixture.h"

#include "app/core/sistema_global.h"
#include "commercial/importacao/forms/frm_importacao_venda.h"
#include "app/core/sistema_global.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_cfop_correspondencia.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/lista_nota_fiscal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

using zel::db::DataSet;

namespace telas_lista_test {

QList<int> ids(DataSet* l)
{
    QList<int> r;
    for (int i = 0; i < l->recordCount(); ++i)
        r << l->valueAt(i, "NFE_ID").toInt();
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(TelasNotaTest, ListFiltersByStatusAndByTheStoredNineDigitNumber)
{
    notaCompleta("A");
    nota(2, "C");
    nota(3, "F");
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000124' WHERE NFE_ID = 2");
    TFrm_CadastroNF_NF f;
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    EXPECT_EQ(ids(l), (QList<int>{1, 2, 3}));   // nothing ticked: every status
    f.chkAberta->setChecked(true);
    f.chkCancelada->setChecked(true);
    f.Filtrar();
    EXPECT_EQ(ids(l), (QList<int>{1, 2}));
    EXPECT_TRUE(l->sql().contains("NFE_STATUS in('A','C')")) << l->sql().toStdString();
    fotografar(f, "lista_nota_fiscal", {1280, 640});
    f.Edt_codigo->setText("000000123");
    f.Filtrar();
    EXPECT_EQ(ids(l), (QList<int>{1}));
    f.Edt_codigo->setText("123");
    f.Filtrar();
    EXPECT_TRUE(ids(l).isEmpty());
    EXPECT_EQ(f.getTitulo(), "Nota Fiscal");
}

TEST_F(TelasNotaTest, ListStartsFromTheFilterDefaultsOfTheParameters)
{
    notaCompleta("A");
    nota(2, "F");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_FILTRO_FATURADA = 'S', PNF_FILTRO_SAIDA = 'S', PNF_FILTRO_TIPO_PERIODO = 1, "
         "PNF_FILTRO_INICIAL = 400, PNF_FILTRO_FINAL = 5");
    TFrm_CadastroNF_NF f;
    EXPECT_TRUE(f.chkFaturada->isChecked());
    EXPECT_FALSE(f.chkAberta->isChecked());
    EXPECT_TRUE(f.chkSaida->isChecked());
    EXPECT_EQ(f.rgPeriodo->checkedId(), 1);
    EXPECT_EQ(f.edtInicial->date(), QDate::currentDate().addDays(-400));
    EXPECT_EQ(f.edtFinal->date(), QDate::currentDate().addDays(5));
    EXPECT_EQ(ids(TFrm_CadastroNF_NF::Lista()), QList<int>{2});
}

TEST_F(TelasNotaTest, EditOpensTheSelectedNoteAndNewAnEmptyOne)
{
    notaCompleta("A");
    QList<QVariant> vistos;
    trocar(TFrm_CadastroNF_NF::ExibirEditor(), std::function<void(QDialog&)>([&](QDialog& d) {
               EXPECT_NE(dynamic_cast<TfrmManutencaoNotaFiscal*>(&d), nullptr);
               DataSet* n = DMManutencaoFiscal().cdsNotaFiscal;
               vistos << (n->state() == DataSet::State::Insert ? QVariant("novo") : n->value("NFE_ID"));
           }));
    TFrm_CadastroNF_NF f;
    f.Editar();
    f.Novo();
    EXPECT_EQ(vistos, (QList<QVariant>{1, "novo"}));
    f.Edt_codigo->setText("nada");
    f.Filtrar();
    dialogs.clear();
    f.Editar();
    EXPECT_EQ(dialogs.texts(), QStringList{"Favor selecionar no mínimo uma Nota Fiscal. Favor verificar."});
}

// A note whose CFOP has no row of its own (the supplier's, kept at import, or a correspondence's
// target registered later) still opens, with its CFOP and an empty description.
TEST_F(TelasNotaTest, EditOpensANoteWhoseCfopIsNotRegistered)
{
    notaCompleta("A");
    exec("UPDATE NOTA_FISCAL SET NFE_CFOP = 5405 WHERE NFE_ID = 1");
    QVariant cfop, descricao;
    trocar(TFrm_CadastroNF_NF::ExibirEditor(), std::function<void(QDialog&)>([&](QDialog&) {
               DataSet* n = DMManutencaoFiscal().cdsNotaFiscal;
               cfop = n->value("NFE_CFOP");
               descricao = n->value("CFO_DESCRICAO");
           }));
    TFrm_CadastroNF_NF f;
    dialogs.clear();
    f.Editar();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(cfop.toInt(), 5405);
    EXPECT_TRUE(descricao.toString().isEmpty());
}

// A click on a column title sorts the loaded notes by that column (dates as dates); the note
// clicked afterwards is the one "Editar" opens.
TEST_F(TelasNotaTest, ColumnTitleSortsTheListAndTheClickedNoteOpens)
{
    notaCompleta("A");
    nota(2);
    nota(3);
    exec("UPDATE NOTA_FISCAL SET NFE_DEMI = CASE NFE_ID WHEN 2 THEN '2025-12-31' WHEN 3 THEN '2026-01-05' "
         "ELSE '2026-03-10' END");
    QList<QVariant> abertas;
    trocar(TFrm_CadastroNF_NF::ExibirEditor(), std::function<void(QDialog&)>([&](QDialog&) {
               abertas << DMManutencaoFiscal().cdsNotaFiscal->value("NFE_ID");
           }));
    TFrm_CadastroNF_NF f;
    f.resize(1280, 640);
    f.show();
    zel::ui::DBGrid* g = f.grdNotaFiscal;
    QHeaderView* h = g->horizontalHeader();
    const int emissao = 4;
    ASSERT_EQ(g->dataModel()->columns()[emissao].field, "NFE_DEMI");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(emissao) + 10, h->height() / 2));
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    QList<int> ordem;
    for (int r = 0; r < l->recordCount(); ++r)
        ordem << l->valueAt(r, "NFE_ID").toInt();
    EXPECT_EQ(ordem, (QList<int>{2, 3, 1}));
    fotografar(f, "lista_nota_fiscal_ordenada", {1280, 640});
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, emissao)).center());
    f.Editar();
    EXPECT_EQ(abertas, QList<QVariant>{3});
}

TEST_F(TelasNotaTest, OrderItemsGoOnlyIntoAnOpenExitNote)
{
    notaCompleta("A", 0);
    nota(2, "F", 1);
    nota(3, "A", 1);
    QList<int> importadas;
    trocar(TFrm_CadastroNF_NF::ExibirImportacaoVenda(), std::function<bool(TfrmImportacaoVenda&)>([&](TfrmImportacaoVenda& d) {
               importadas << d.FCodigoNotaFiscal;
               EXPECT_EQ(d.FCodigoParticipante, 10);
               return true;
           }));
    TFrm_CadastroNF_NF f;
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    const std::pair<int, QString> casos[] = {
        {1, "A Nota Fiscal deverá ser de saída para realizar a importação. Favor verificar."},
        {2, "O Status da Nota Fiscal deverá ser \"Aberta\". Favor verificar."},
        {3, QString()},
    };
    for (const auto& [id, aviso] : casos) {
        SCOPED_TRACE(id);
        f.Filtrar();
        ASSERT_TRUE(l->locate("NFE_ID", id));
        dialogs.clear();
        f.ImportarItensPedido();
        EXPECT_EQ(dialogs.texts(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    }
    EXPECT_EQ(importadas, QList<int>{3});
    // The list keeps its notes, with the one the items went into as the current row.
    EXPECT_EQ(ids(l), (QList<int>{1, 2, 3}));
    EXPECT_EQ(l->value("NFE_ID").toInt(), 3);
}

// The note made by "Imp. Pedido" joins the list as its filter left it, as the current row, even
// when the filter would leave it out; "Filtrar" afterwards applies the filter alone.
TEST_F(TelasNotaTest, NoteImportedFromAnOrderJoinsTheFilteredList)
{
    notaCompleta("F");
    nota(2, "F");
    nota(3, "C");
    trocar(TFrm_CadastroNF_NF::ExibirImportacaoVenda(), std::function<bool(TfrmImportacaoVenda&)>([](TfrmImportacaoVenda& d) {
               nota(4, "A");
               d.FCodigoNotaFiscal = 4;
               return true;
           }));
    TFrm_CadastroNF_NF f;
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    f.chkFaturada->setChecked(true);
    f.Filtrar();
    ASSERT_EQ(ids(l), (QList<int>{1, 2}));
    f.ImportarPedido();
    EXPECT_EQ(ids(l), (QList<int>{1, 2, 4}));
    EXPECT_EQ(l->value("NFE_ID").toInt(), 4);
    EXPECT_TRUE(f.chkFaturada->isChecked());
    fotografar(f, "lista_nota_fiscal_pedido_importado", {1366, 698});
    f.Filtrar();
    EXPECT_EQ(ids(l), (QList<int>{1, 2}));
}

TEST_F(TelasNotaTest, IntegrationChecksTheNoteBeforeTheConsoleAndBooksImportedNotes)
{
    notaCompleta("A", 1);
    item(1, 1, 1);
    const QDateTime agora(QDate(2026, 6, 15), QTime(14, 0));
    trocar(TFrm_CadastroNF_NF::Agora(), std::function<QDateTime()>([agora] { return agora; }));
    QList<int> console;
    trocar(TFrm_CadastroNF_NF::AbrirConsoleNFe(),
           std::function<void(int, const QString&, const QString&)>(
               [&](int id, const QString& numero, const QString&) {
                   console << id;
                   EXPECT_EQ(numero, "000000123");
               }));
    TFrm_CadastroNF_NF f;
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    exec("UPDATE NOTA_FISCAL SET NFE_DEMI = :D WHERE NFE_ID = 1", {{"D", agora.date().addDays(-31)}});
    f.Filtrar();
    f.IntegracaoNFe();
    EXPECT_EQ(dialogs.texts(), QStringList{"A data de emissão está menor que 30 dias atrás.\rFavor verificar."});
    EXPECT_TRUE(console.isEmpty());
    exec("UPDATE NOTA_FISCAL SET NFE_DEMI = :D WHERE NFE_ID = 1", {{"D", agora.date().addDays(-30)}});
    f.Filtrar();
    dialogs.clear();
    f.IntegracaoNFe();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(console, QList<int>{1});
    // An imported note skips the console: the clerk is told it is booked as authorised and asked
    // first; "Não" leaves it open, "Sim" books it and says so.
    exec("UPDATE NOTA_FISCAL SET NFE_TIPO_CADASTRO = 'I', NFE_DEMI = :D WHERE NFE_ID = 1",
         {{"D", agora.date().addDays(-90)}});
    f.Filtrar();
    const QString pergunta = "A Nota Fiscal 000000123 não é transmitida à SEFAZ: a Integração NF-e apenas a escritura, "
                             "passando o seu status de \"Aberta\" para \"Faturada\" e lançando o seu estoque.\r"
                             "Deseja continuar?";
    for (int resposta : {int(zel::ui::BtnNo), int(zel::ui::BtnYes)}) {
        dialogs.clear();
        dialogs.answer(resposta);
        f.IntegracaoNFe();
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().front().text, pergunta);
        EXPECT_EQ(scalar("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(),
                  resposta == zel::ui::BtnYes ? "F" : "A");
    }
    EXPECT_EQ(dialogs.lastText(), "A Nota Fiscal 000000123 foi escriturada: status \"Faturada\".");
    EXPECT_EQ(console, QList<int>{1});
    // Booked already: nothing to do, and the clerk is told so.
    dialogs.clear();
    f.IntegracaoNFe();
    EXPECT_EQ(dialogs.texts(), QStringList{"A Nota Fiscal 000000123 não foi alterada: somente uma nota aberta de entrada "
                                           "de produtos ou de saída é escriturada pela Integração NF-e sem transmissão."});
}

// A note just imported is listed at once whatever the filter says, and selected, until the clerk
// presses "Filtrar"; the kind and status boxes it needs are ticked (the clerk is told which), so
// "Filtrar" keeps it within the period; the "Tipo" boxes lie within the panel's visible part of a
// 1366x768 screen's work area.
TEST_F(TelasNotaTest, AJustImportedEntryIsListedWhateverTheFilterAndFiltrarKeepsIt)
{
    notaCompleta("F", 1);
    TFrm_CadastroNF_NF f;
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    f.chkSaida->setChecked(true);
    f.chkFaturada->setChecked(true);
    f.rgPeriodo->button(1)->setChecked(true);
    f.edtInicial->setDate(QDate(2026, 1, 1));
    f.edtFinal->setDate(QDate(2026, 1, 31));
    exec("UPDATE NOTA_FISCAL SET NFE_DEMI = '2026-01-10' WHERE NFE_ID = 1");
    f.Filtrar();
    ASSERT_EQ(ids(l), QList<int>{1});

    // A supplier's note imported: an open entry of products, issued outside the period.
    nota(2, "A", 2);
    exec("UPDATE NOTA_FISCAL SET NFE_TIPO_CADASTRO = 'I', NFE_DEMI = '2025-12-20' WHERE NFE_ID = 2");
    dialogs.clear();
    zel::fiscal::AvisarNotasGravadas({2});
    EXPECT_EQ(ids(l), (QList<int>{1, 2}));
    EXPECT_EQ(l->value("NFE_ID").toInt(), 2);
    EXPECT_TRUE(f.chkEntradaProdutos->isChecked());
    EXPECT_TRUE(f.chkAberta->isChecked());
    EXPECT_FALSE(f.chkEntrada->isChecked());
    EXPECT_EQ(dialogs.texts(), QStringList{"O filtro da lista passou a mostrar as notas importadas: \"2 - Entrada de "
                                           "Produtos\", \"Aberta\" marcado(s)."});
    // Still listed when the console closes and the list is read again.
    f.FiltrarMantendoSelecao();
    EXPECT_EQ(ids(l), (QList<int>{1, 2}));
    EXPECT_EQ(l->value("NFE_ID").toInt(), 2);
    // "Filtrar" is the clerk's own filter: the period is theirs; widened to the note's day, the
    // ticked boxes list it.
    f.Filtrar();
    EXPECT_EQ(ids(l), QList<int>{1});
    f.edtInicial->setDate(QDate(2025, 12, 1));
    f.Filtrar();
    EXPECT_EQ(ids(l), (QList<int>{1, 2}));

    // The list frame as the main window lays it out at 1366x768 (about 530 high under the ribbon
    // and the area title): the "Tipo" boxes in sight unscrolled.
    f.resize(1366, 530);
    f.show();
    QApplication::processEvents();
    auto* rolagem = f.findChild<QScrollArea*>();
    ASSERT_NE(rolagem, nullptr);
    for (QCheckBox* c : {f.chkSaida, f.chkEntradaProdutos, f.chkEntrada}) {
        const QPoint fim = c->mapTo(rolagem->viewport(), QPoint(0, c->height()));
        EXPECT_LE(fim.y(), rolagem->viewport()->height()) << c->text().toStdString();
    }
    fotografar(f, "lista_nota_fiscal_importada", {1366, 530});
}

// The note acted on stays selected once the console (or the editor) closes, though the list is read
// again; notes another screen stored (an import) join it at once, under the filter as it is.
TEST_F(TelasNotaTest, TheChosenNoteStaysSelectedAndImportedNotesShowAtOnce)
{
    notaCompleta("F");
    item(1, 1, 1);
    nota(2, "A");
    nota(3, "A");
    // Listed above note 1 (the list goes by number, highest first).
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = CONCAT('000000', 198 + NFE_ID) WHERE NFE_ID IN (2, 3)");
    trocar(TFrm_CadastroNF_NF::Agora(), std::function<QDateTime()>([] { return QDateTime(QDate(2026, 3, 11), QTime(9, 0)); }));
    QList<int> abertos;
    trocar(TFrm_CadastroNF_NF::AbrirConsoleNFe(),
           std::function<void(int, const QString&, const QString&)>(
               [&](int id, const QString&, const QString&) { abertos << id; }));
    TFrm_CadastroNF_NF f;
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    f.chkAberta->setChecked(true);
    f.chkFaturada->setChecked(true);
    f.Filtrar();
    ASSERT_EQ(ids(l), (QList<int>{1, 2, 3}));
    ASSERT_TRUE(l->locate("NFE_ID", 1));
    ASSERT_NE(l->recNo(), 0) << "the chosen note is not the top row";
    f.IntegracaoNFe();
    ASSERT_EQ(abertos, QList<int>{1});
    EXPECT_EQ(l->value("NFE_ID").toInt(), 1);

    // Stored by another screen: listed at once; the filter and the selection as they were.
    nota(4, "A");
    nota(5, "C");
    zel::fiscal::AvisarNotasGravadas();
    EXPECT_EQ(ids(l), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(l->value("NFE_ID").toInt(), 1);
    EXPECT_TRUE(f.chkAberta->isChecked());
    EXPECT_FALSE(f.chkCancelada->isChecked());
}

// "Integração NF-e" books an entry of products only with entry CFOPs: one whose items carry the
// supplier's exit CFOP is named (note, item, CFOP) with what the correspondence gives, and the
// import's question offers the correspondence screen for a CFOP without one. "Não" leaves the note
// as it was; "Sim" registers it, takes the items to their entry CFOP (the change in the note's
// history) and goes on to the booking. A note booked so by an earlier version is offered the same
// road from the same button.
TEST_F(TelasNotaTest, IntegrationTakesAnEntrysExitCfopsToTheirCorrespondenceBeforeBookingIt)
{
    using zel::ui::BtnNo;
    using zel::ui::BtnYes;
    notaCompleta("A", 2);
    exec("UPDATE NOTA_FISCAL SET NFE_TIPO_CADASTRO = 'I' WHERE NFE_ID = 1");
    item(1, 1, 1);
    item(2, 1, 2, 1, {{"NFI_CFOP", 5949}, {"NFI_VPROD", 30}});
    exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (1949, 'Outra entrada')");
    exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102)");
    exec("UPDATE IDENTIFICADOR SET VALOR = 10 WHERE ID = 'gen_parametro_cfop_corresponden'");
    trocar(Sistema_Global().permissoes->F_Login, QStringLiteral("ana"));
    QList<QVariant> abertas;
    trocar(ExibirCadastroCorrespondenciaCFOP(), std::function<void(QDialog&)>([&](QDialog& d) {
               auto& f = dynamic_cast<TfrmManutencaoConfiguracaoCFOPCorrespondencia&>(d);
               abertas << f.DsPrincipal->value("PCC_CFO_DE_ID");
               f.DsPrincipal->setValue("PCC_CFO_ATE_ID", 1949);
               f.Salvar();
           }));
    const auto cfops = [] {
        return scalar("SELECT CONCAT(NFE_CFOP, ':', GROUP_CONCAT(NFI_CFOP ORDER BY NFI_NITEM SEPARATOR '|')) "
                      "FROM NOTA_FISCAL JOIN NOTA_FISCAL_ITEM ON NFI_NFE_ID = NFE_ID WHERE NFE_ID = 1 GROUP BY NFE_ID")
            .toString();
    };
    TFrm_CadastroNF_NF f;
    const QString motivo = "A Nota Fiscal 000000123 não foi escriturada: itens seus têm CFOP de saída, e na entrada o "
                           "CFOP deve começar com 1, 2 ou 3.\r\r"
                           "Com a CFOP Correspondência cadastrada, os itens vão ao CFOP de entrada:\r"
                           "CFOP 5102 para 1102: Nota 000000123, item 1\r"
                           "Os CFOPs abaixo não possuem CFOP de correspondência para a entrada; sem ela, o item fica "
                           "com o CFOP de saída:\rCFOP 5949: Nota 000000123, item 2\r\r"
                           "Deseja cadastrar a correspondência agora?\rSim: cadastrar e levar os itens ao CFOP de "
                           "entrada; Não: deixar como está.\rSomente o CFOP muda: valores, totais, status, números, "
                           "estoque e financeiro ficam como estão, e a mudança fica no histórico da nota.";
    dialogs.answer(BtnNo);
    f.IntegracaoNFe();
    EXPECT_EQ(dialogs.texts(), QStringList{motivo});
    EXPECT_EQ(cfops(), "5102:5102|5949");
    EXPECT_EQ(scalar("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "A");
    EXPECT_TRUE(abertas.isEmpty());

    dialogs.clear();
    for (int r : {BtnYes, BtnYes})
        dialogs.answer(r);
    f.IntegracaoNFe();
    EXPECT_EQ(abertas, QList<QVariant>{5949});
    EXPECT_EQ(dialogs.texts(),
              (QStringList{motivo,
                           "Itens levados ao CFOP de entrada da CFOP Correspondência:\r"
                           "Nota 000000123, item 1: CFOP 5102 para 1102\rNota 000000123, item 2: CFOP 5949 para 1949",
                           "A Nota Fiscal 000000123 não é transmitida à SEFAZ: a Integração NF-e apenas a escritura, "
                           "passando o seu status de \"Aberta\" para \"Faturada\" e lançando o seu estoque.\r"
                           "Deseja continuar?",
                           "A Nota Fiscal 000000123 foi escriturada: status \"Faturada\"."}));
    EXPECT_EQ(cfops(), "1102:1102|1949");
    EXPECT_EQ(scalar("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "F");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(NFH_USUARIO, ': ', NFH_DESCRICAO) ORDER BY NFH_ID SEPARATOR '|') "
                     "FROM NOTA_FISCAL_HISTORICO WHERE NFH_NFE_ID = 1")
                  .toString(),
              "ana: CFOP do item 1 alterado de 5102 para 1102 pela CFOP Correspondência.|"
              "ana: CFOP do item 2 alterado de 5949 para 1949 pela CFOP Correspondência.|"
              "ana: CFOP da nota alterado de 5102 para 1102 pela CFOP Correspondência.");

    // Booked with the supplier's CFOP by an earlier version: the same button offers the road.
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CFOP = 5949 WHERE NFI_ID = 2");
    f.FiltrarMantendoSelecao();
    dialogs.clear();
    dialogs.answer(BtnYes);
    f.IntegracaoNFe();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        "A Nota Fiscal 000000123 foi escriturada com itens de CFOP de saída, e na entrada o CFOP deve começar com 1, 2 "
        "ou 3: o SPED Fiscal recusa o seu mês.\r\rCom a CFOP Correspondência cadastrada, os itens vão ao CFOP de "
        "entrada:\rCFOP 5949 para 1949: Nota 000000123, item 2\r\rDeseja levar os itens ao CFOP de entrada agora?"))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.lastText(), "Itens levados ao CFOP de entrada da CFOP Correspondência:\r"
                                  "Nota 000000123, item 2: CFOP 5949 para 1949");
    EXPECT_EQ(cfops(), "1102:1102|1949");
    EXPECT_EQ(scalar("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "F");
    EXPECT_EQ(abertas.size(), 1);
}

// The clerk's filter (the status and kind boxes and the period kind, as the clerk or an import left
// them) is the filter of the next opening of "Nota Fiscal", over the parameters' defaults: the
// entries an import showed stay listed. Each login keeps its own; a new one starts from the
// defaults.
TEST_F(TelasNotaTest, ListKeepsTheClerksFilterBetweenOpenings)
{
    notaCompleta("A", 1);
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_FILTRO_SAIDA = 'S', PNF_FILTRO_ABERTA = 'S'");
    nota(2, "A", 2);
    exec("UPDATE NOTA_FISCAL SET NFE_TIPO_CADASTRO = 'I' WHERE NFE_ID = 2");
    DataSet* l = TFrm_CadastroNF_NF::Lista();
    QString& login = Sistema_Global().permissoes->F_Login;
    trocar(login, QStringLiteral("maria"));
    {
        TFrm_CadastroNF_NF f;
        EXPECT_EQ(ids(l), QList<int>{1});   // the parameters' defaults: open exits
        zel::fiscal::AvisarNotasGravadas({2});
        EXPECT_TRUE(f.chkEntradaProdutos->isChecked());
    }
    {
        TFrm_CadastroNF_NF f;   // "Nota Fiscal" opened again
        EXPECT_TRUE(f.chkEntradaProdutos->isChecked());
        EXPECT_TRUE(f.chkSaida->isChecked());
        EXPECT_EQ(ids(l), (QList<int>{1, 2}));
        // The clerk's own clicks: exits off, "Emissão" as the period, then the screen shown again.
        f.chkSaida->click();
        f.rgPeriodo->button(1)->click();
        f.recarregar();
        EXPECT_FALSE(f.chkSaida->isChecked());
        EXPECT_TRUE(f.chkEntradaProdutos->isChecked());
        EXPECT_TRUE(f.chkAberta->isChecked());
        EXPECT_EQ(f.rgPeriodo->checkedId(), 1);
    }
    {
        TFrm_CadastroNF_NF f;
        EXPECT_FALSE(f.chkSaida->isChecked());
        EXPECT_TRUE(f.chkEntradaProdutos->isChecked());
        EXPECT_EQ(f.rgPeriodo->checkedId(), 1);
    }
    login = QStringLiteral("joao");
    TFrm_CadastroNF_NF f;
    EXPECT_TRUE(f.chkSaida->isChecked());
    EXPECT_FALSE(f.chkEntradaProdutos->isChecked());
    EXPECT_EQ(f.rgPeriodo->checkedId(), 0);
    EXPECT_EQ(ids(l), QList<int>{1});
}

TEST_F(TelasNotaTest, DeletingFromTheListRefusesANoteThatIsNotOpen)
{
    notaCompleta("F");
    TFrm_CadastroNF_NF f;
    f.Excluir();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Somente Notas Fiscais com status \"Aberta\" poderão ser excluídas. Favor verificar."});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
}

} // namespace telas_lista_test
