/*
 * Builds the list frames and edit forms of the tax registrations out of declarations: each
 * CriarLista function picks a dataset of the shared data module, fills a ConfigLista with columns
 * and callbacks, and hands it to a CadastroLista. The callbacks run later, when the frame opens,
 * refreshes, closes or asks for a dialog, so they capture dataset pointers and shared state by
 * value. The dialogs write straight into the list's dataset, which makes its edit or insert state
 * shared between frame and form. Required fields go through CamposVazios, and the "..." buttons
 * put a picked code into the dataset rather than into the control.
 */
#include "notes_legacy/forms/frm_cadastros_nf.h"

#include "notes_legacy/dm_cadastro_nf.h"
#include "notes_legacy/forms/frm_detalhes_trib.h"
#include "notes_legacy/forms/frm_filtros_nf.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/db_controls.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/parties/forms/protegido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::CadastroDialogo;
using zel::ui::CadastroLista;
using zel::ui::ComFormato;
using zel::ui::ConfigLista;
using zel::ui::EditorCadastro;
using Tipo = zel::ui::EditorCadastro::Tipo;
using Obrigatorios = QList<QPair<QString, QString>>;

namespace {

// A short name for the one data module the whole file works on. The lists have no datasets of
// their own, so two frames over the same dataset share its rows, filter and state.
TDM_CadastroNF& dm()
{
    return DM_CadastroNF();
}

// These texts are stored as they are shown, because lista() uses the items as values too. Changing
// the wording here changes what gets written, and rows saved with the old text would no longer
// match an item.
const QStringList kTributacao3{QStringLiteral("Tributado"), QStringLiteral("Isento/Não tributado"),
                               QStringLiteral("Outros")};
const QStringList kTributacao2{QStringLiteral("Tributado"), QStringLiteral("Isento/Não tributado")};
const QStringList kNaoSim{QStringLiteral("Não"), QStringLiteral("Sim")};

// The base of the other declarations: callers take the result and then set a type, a length limit
// or visibility on it. An empty aba means no page is named, as in the forms without tabs.
EditorCadastro texto(const QString& rotulo, const QString& campo, const QString& aba = {})
{
    EditorCadastro e;
    e.rotulo = rotulo;
    e.campo = campo;
    e.aba = aba;
    return e;
}

// Builds on texto() and gives the same list for items and stored values, so picking "S" stores "S"
// and picking "Não" stores "Não". A column that stores a code different from its text can't be
// declared this way; the NCM form uses ListaRegra for that.
EditorCadastro lista(const QString& rotulo, const QString& campo, const QStringList& itens, const QString& aba = {})
{
    EditorCadastro e = texto(rotulo, campo, aba);
    e.tipo = Tipo::Lista;
    e.itens = itens;
    e.valores = itens;
    return e;
}

// The loader of every list: connection, the chain and its companions read again.
ConfigLista configuracao(const QString& titulo, DataSet* ds, const QList<zel::ui::GridColumn>& colunas,
                         const QList<DataSet*>& companheiras = {})
{
    ConfigLista c;
    c.titulo = titulo;
    c.ds = ds;
    c.colunas = colunas;
    c.excluir = false;
    // The companions are opened before the main dataset, so they are already there when the list's
    // own rows arrive. The dataset pointers are copied into the callback because it runs after
    // this function has returned. CriarListaNCM keeps a copy of this callback and wraps it, so a
    // step added here reaches that list as well.
    c.inicializar = [ds, companheiras] {
        dm().Conecta(true, true);
        for (DataSet* o : companheiras)
            TDM_CadastroNF::Reabrir(o);
        TDM_CadastroNF::Reabrir(ds);
    };
    // A refresh reads the main dataset again and leaves the companions and the connection alone.
    // Lists that need more, or less, replace this callback after calling configuracao().
    c.atualizar = [ds] { TDM_CadastroNF::Reabrir(ds); };
    // Closes what inicializar opened. The datasets belong to the data module and outlive the
    // frame, so without this they would stay open after the frame is gone.
    c.fechar = [ds, companheiras] {
        for (DataSet* o : companheiras)
            o->close();
        ds->close();
    };
    return c;
}

// The common part of the edit forms: nome becomes the object name by which the form can be found,
// and obrigatorios pairs a column with the text reported when its editor is empty. The pairs are
// copied into the validation callback, which runs at each check long after the caller's list is
// gone. A failed write goes to MostrarFalhaGravacao unless the caller sets another tratarErro, as
// the CFOP form does.
CadastroDialogo* dialogo(QWidget* dono, DataSet* ds, const QString& nome, const QString& caption,
                         const QList<EditorCadastro>& editores, const Obrigatorios& obrigatorios)
{
    auto* d = new CadastroDialogo(ds, caption, editores, dono);
    d->setObjectName(nome);
    d->validacaoExtra = [obrigatorios](CadastroDialogo& f) { return CamposVazios(f, obrigatorios); };
    d->tratarErro = MostrarFalhaGravacao;
    return d;
}

CadastroLista* criar(const ConfigLista& c, const QString& nome, QWidget* parent)
{
    auto* l = new CadastroLista(c, parent);
    l->setObjectName(nome);
    return l;
}

// A "..." button to the right of an editor, in the editor's row.
QPushButton* botaoReticencias(CadastroDialogo* d, const QString& campo, const QString& nome)
{
    QWidget* editor = d->editor(campo);
    auto* caixa = new QWidget(d);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    auto* b = new QPushButton(QStringLiteral("..."), caixa);
    b->setObjectName(nome);
    b->setFixedWidth(28);
    // The form may have several form layouts, one per page or group, so each is asked whether it
    // holds the editor. The box has to take the editor's place while the editor is still in that
    // layout; once the editor is moved into the box, its row could no longer be found.
    // replaceWidget hands back the old layout item, which the caller owns and must delete; the
    // editor widget itself survives.
    for (QFormLayout* f : d->findChildren<QFormLayout*>())
        if (f->indexOf(editor) >= 0) {
            delete f->replaceWidget(editor, caixa);
            break;
        }
    // The stretch of 1 gives the editor all the width the fixed 28-pixel button leaves over.
    h->addWidget(editor, 1);
    h->addWidget(b);
    return b;
}

// A drop-down of the NCM form: the rule's id stored, its description shown.
struct ListaRegra {
    // Ties one combo to its source: campo is the column of the NCM row that receives the id, chave
    // and texto are the look-up's columns for that id and its description. The pointers are not
    // owned; the combo belongs to its group box and the look-up to the data module.
    zel::ui::DBComboBox* combo;
    DataSet* lookup;
    QString campo, chave, texto;
};

void preencher(const ListaRegra& r, DataSet* ds)
{
    // The two lists run in parallel: position i of itens is the text for the id at position i of
    // valores, so both must be filled in the same pass. With a closed look-up both stay empty and
    // the combo offers no choices.
    QStringList itens, valores;
    if (r.lookup->active())
        for (int i = 0; i < r.lookup->recordCount(); ++i) {
            itens << r.lookup->valueAt(i, r.texto).toString();
            valores << r.lookup->valueAt(i, r.chave).toString();
        }
    // This runs again at each showing of the form, on the same combo. The dataset's earlier
    // connections to it are removed first, so that repeated binds don't pile up and update the
    // combo several times for one change.
    QObject::disconnect(ds, nullptr, r.combo, nullptr);
    r.combo->bind(ds, r.campo, itens, valores);
}

} // namespace

QString CamposVazios(const CadastroDialogo& d, const Obrigatorios& obrigatorios)
{
    // The texts are joined without any separator, so the commas belong to the callers' labels. An
    // NCM form with both fields empty gives "Codigo, " followed by "Descrição", that is "Codigo,
    // Descrição"; with just the code empty it gives "Codigo, ". An empty result means all required
    // fields are filled.
    QString vazios;
    for (const auto& [campo, rotulo] : obrigatorios) {
        QWidget* w = d.editor(campo);
        // Starts as empty and is cleared by one of the three known control kinds. A column without
        // an editor, or with another kind of control such as a tick box, is therefore reported as
        // empty whatever it holds, and must not be listed as required.
        bool vazio = true;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            vazio = e->text().isEmpty();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            vazio = m->toPlainText().isEmpty();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            vazio = c->currentText().isEmpty();
        if (vazio)
            vazios += rotulo;
    }
    return vazios;
}

// --- NCM -----------------------------------------------------------------------------------------

CadastroLista* CriarListaNCM(QWidget* parent)
{
    // The filter controls, shared by callbacks that are set up before the controls exist. The
    // QPointers are null until the controls are created further down and become null again when
    // the frame deletes them, which is why the loader tests them before use.
    struct Filtro {
        QPointer<QCheckBox> porCodigo, porDescricao;
        QPointer<QLineEdit> codigo, descricao;
    };
    auto filtro = std::make_shared<Filtro>();
    DataSet* ds = dm().CDS_NCM;
    ConfigLista c = configuracao(QStringLiteral("NCM"), ds,
                                 {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 110},
                                  {QStringLiteral("descricao"), QStringLiteral("Descrição"), 420}});
    const auto carregar = c.inicializar;
    // Wraps the common loader. The filter is taken off first, since the dataset is shared and may
    // still carry the search of an earlier frame; then the texts are emptied to match the full
    // list. The tick boxes keep their state.
    c.inicializar = [carregar, filtro, ds] {
        ds->setFiltered(false);
        carregar();
        if (filtro->codigo)
            filtro->codigo->clear();
        if (filtro->descricao)
            filtro->descricao->clear();
    };
    // A refresh also ends a search, because the set of codes found earlier may not include rows
    // added since. The typed texts stay, so pressing "Filtrar" repeats the search.
    c.atualizar = [ds] {
        ds->setFiltered(false);
        TDM_CadastroNF::Reabrir(ds);
    };
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        CadastroDialogo* d = dialogo(dono, ds, QStringLiteral("TFrm_CadastroNF_Update_NCM"), QStringLiteral("NCM"),
                                     // Eight digits, or "00" for what has no classification.
                                     {ComFormato(texto(QStringLiteral("Codigo"), QStringLiteral("codigo")),
                                                 QStringLiteral("[0-9]{8}|00")),
                                      texto(QStringLiteral("Descrição"), QStringLiteral("descricao"))},
                                     {{QStringLiteral("codigo"), QStringLiteral("Codigo, ")},
                                      {QStringLiteral("descricao"), QStringLiteral("Descrição")}});
        // Shared by the grupo helper, which fills it while the form is built, and by aoPreparar,
        // which reads it at each showing. It has to live on the heap because aoPreparar outlasts
        // this function.
        auto regras = std::make_shared<QList<ListaRegra>>();
        // Adds one group with two combos and registers both in regras. The column name doubles as
        // the combo's object name, so renaming a column here also changes the name under which the
        // control is found. The combos have no items yet; preencher supplies them when the form is
        // prepared.
        auto grupo = [d, regras](const QString& titulo, const QString& trt, DataSet* lookTrt, const QString& tci,
                                     DataSet* lookTci) {
            auto* g = new QGroupBox(titulo, d);
            auto* f = new QFormLayout(g);
            auto* cTrt = new zel::ui::DBComboBox(g);
            cTrt->setObjectName(trt);
            auto* cTci = new zel::ui::DBComboBox(g);
            cTci->setObjectName(tci);
            f->addRow(QStringLiteral("Tributação"), cTrt);
            f->addRow(QStringLiteral("Tributação ICMS Customizado"), cTci);
            d->corpo->addWidget(g);
            *regras << ListaRegra{cTrt, lookTrt, trt, QStringLiteral("TRT_ID"), QStringLiteral("TRT_DESCRICAO")}
                    << ListaRegra{cTci, lookTci, tci, QStringLiteral("TCI_ID"), QStringLiteral("TCI_DESCRICAO")};
        };
        grupo(QStringLiteral("Saída"), QStringLiteral("NCM_TRT_ID_SAIDA"), dm().CDS_TributacaoSaida,
              QStringLiteral("NCM_TCI_ID_SAIDA"), dm().CDS_TribCustICMSSaida);
        grupo(QStringLiteral("Entrada"), QStringLiteral("NCM_TRT_ID_ENTRADA"), dm().CDS_TributacaoEntrada,
              QStringLiteral("NCM_TCI_ID_ENTRADA"), dm().CDS_TribCustICMSEntrada);
        // Each showing reads the four look-ups again.
        d->aoPreparar = [regras, ds](CadastroDialogo&) {
            // Each look-up is read before its combo is bound, since preencher copies the rows as
            // they are at that moment. A rule registered after the form was built thus appears at
            // the next showing.
            for (const ListaRegra& r : *regras) {
                TDM_CadastroNF::Reabrir(r.lookup);
                preencher(r, ds);
            }
        };
        d->setMinimumWidth(460);
        return d;
    };
    CadastroLista* l = criar(c, QStringLiteral("TFrm_CadastroNF_NCM"), parent);

    auto* g = new QGroupBox(QStringLiteral("Filtro"), l);
    g->setObjectName(QStringLiteral("GB_Filtro"));
    auto* grade = new QGridLayout(g);
    filtro->porCodigo = new QCheckBox(QStringLiteral("Código"), g);
    filtro->porCodigo->setObjectName(QStringLiteral("CB_Codigo"));
    filtro->codigo = new QLineEdit(g);
    filtro->codigo->setObjectName(QStringLiteral("Edt_Codigo"));
    filtro->porDescricao = new QCheckBox(QStringLiteral("Descrição"), g);
    filtro->porDescricao->setObjectName(QStringLiteral("CB_Descricao"));
    filtro->descricao = new QLineEdit(g);
    filtro->descricao->setObjectName(QStringLiteral("Edt_Descricao"));
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), g);
    filtrar->setObjectName(QStringLiteral("Btn_Filtrar"));
    grade->addWidget(filtro->porCodigo, 0, 0);
    grade->addWidget(filtro->codigo, 1, 0);
    grade->addWidget(filtro->porDescricao, 2, 0);
    grade->addWidget(filtro->descricao, 3, 0);
    grade->addWidget(filtrar, 4, 0);
    l->painelEsquerdo->addWidget(g);
    // The list keeps the NCM chain: it shows the codes the search found.
    QObject::connect(filtrar, &QPushButton::clicked, l, [filtro, ds] {
        // The search leaves its result in CDS_PESQUISA, and the codes found there become a filter
        // on the NCM dataset. The set is copied into the predicate, so later use of CDS_PESQUISA
        // by others doesn't disturb the list. A search with no result gives an empty set, which
        // hides every row rather than showing them all.
        Protegido([&] {
            dm().FiltrarNCM(filtro->porCodigo->isChecked(), filtro->codigo->text(), filtro->porDescricao->isChecked(),
                            filtro->descricao->text());
            QSet<QString> codigos;
            DataSet* p = dm().CDS_PESQUISA;
            for (int i = 0; i < p->recordCount(); ++i)
                codigos.insert(p->valueAt(i, QStringLiteral("codigo")).toString());
            ds->setFilter([codigos](const zel::db::RowRef& r) {
                return codigos.contains(r.value(QStringLiteral("codigo")).toString());
            });
            ds->setFiltered(true);
        });
    });
    return l;
}

// --- taxation groups, CST, CFOP, additional texts ------------------------------------------------

CadastroLista* CriarListaTributacaoNF(QWidget* parent)
{
    DataSet* ds = dm().CDS_Tributacao;
    ConfigLista c = configuracao(QStringLiteral("Tributação"), ds,
                                 {{QStringLiteral("descricao"), QStringLiteral("Descrição"), 420}});
    // Refreshing does not read this table again; the rows come from the loader that runs when the
    // list opens.
    c.atualizar = [] {};
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        EditorCadastro descricao = texto(QStringLiteral("Descrição"), QStringLiteral("descricao"));
        descricao.tamanhoMaximo = 40;
        CadastroDialogo* d = dialogo(dono, ds, QStringLiteral("TFrm_CadastroNF_Update_Tributacao"),
                                     QStringLiteral("Tributação"), {descricao},
                                     {{QStringLiteral("descricao"), QStringLiteral("Descrição")}});
        d->setMinimumWidth(380);
        return d;
    };
    return criar(c, QStringLiteral("TFrm_CadastroNF_Tributacao"), parent);
}

CadastroLista* CriarListaCST(QWidget* parent)
{
    DataSet* ds = dm().CDS_CST;
    ConfigLista c = configuracao(QStringLiteral("CST"), ds,
                                 {{QStringLiteral("cst"), QStringLiteral("CST"), 80},
                                  {QStringLiteral("descricao"), QStringLiteral("Descrição"), 420}});
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        // The calculation flag is declared with its two values but hidden, and it is left out of
        // the required list so that a check can't name a field the user doesn't see.
        EditorCadastro calcula = lista(QStringLiteral("Calcula"), QStringLiteral("f_calcula"),
                                       {QStringLiteral("S"), QStringLiteral("N")});
        calcula.visivel = false;
        EditorCadastro cst = texto(QStringLiteral("CST"), QStringLiteral("cst"));
        cst.tamanhoMaximo = 5;
        EditorCadastro descricao = texto(QStringLiteral("Descrição"), QStringLiteral("descricao"));
        descricao.tamanhoMaximo = 60;
        CadastroDialogo* d = dialogo(dono, ds, QStringLiteral("TFrm_CadastroNF_Update_CST"),
                                     QStringLiteral("Cadastro CST"), {cst, descricao, calcula},
                                     {{QStringLiteral("cst"), QStringLiteral("CST, ")},
                                      {QStringLiteral("descricao"), QStringLiteral("Descrição, ")}});
        d->setMinimumWidth(420);
        return d;
    };
    return criar(c, QStringLiteral("TFrm_CadastroNF_CST"), parent);
}

CadastroLista* CriarListaCFOP(QWidget* parent)
{
    DataSet* ds = dm().CDS_CFOP;
    ConfigLista c = configuracao(QStringLiteral("CFOP"), ds,
                                 {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 80},
                                  {QStringLiteral("nat_op"), QStringLiteral("Natureza de operação"), 460}});
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        // The stock flag is a tick box, a kind of control CamposVazios doesn't know and would
        // report as empty, so it is not among the required fields below. Its starting value comes
        // from aposNovo instead.
        EditorCadastro estoque = texto(QStringLiteral("Atualizar Estoque"), QStringLiteral("ATUALIZAR_ESTOQUE"));
        estoque.tipo = Tipo::Caixa;
        EditorCadastro natureza = texto(QStringLiteral("Natureza de Operação"), QStringLiteral("nat_op"));
        natureza.tamanhoMaximo = 180;
        CadastroDialogo* d = dialogo(dono, ds, QStringLiteral("TFrm_CadastroNF_Update_CFOP"), QStringLiteral("CFOP"),
                                     {texto(QStringLiteral("Codigo"), QStringLiteral("codigo")), natureza, estoque},
                                     {{QStringLiteral("codigo"), QStringLiteral("Codigo, ")},
                                      {QStringLiteral("nat_op"), QStringLiteral("Natureza de Operação ")}});
        // A refused post (a code already registered, for one) keeps the form open with the typed values.
        d->tratarErro = [](const std::exception&) {
            zel::ui::Dialogs::instance().information(QStringLiteral("Verifique se CFOP ja não existe!"));
        };
        d->setMinimumWidth(460);
        return d;
    };
    // The box starts unticked, which is stored as "N".
    c.aposNovo = [ds] { ds->setValue(QStringLiteral("ATUALIZAR_ESTOQUE"), QStringLiteral("N")); };
    return criar(c, QStringLiteral("TFrm_CadastroNF_CFOP"), parent);
}

CadastroLista* CriarListaOBS(QWidget* parent)
{
    DataSet* ds = dm().CDS_OBS;
    ConfigLista c = configuracao(QStringLiteral("Informações Adicionais"), ds,
                                 {{QStringLiteral("id"), QStringLiteral("ID"), 60},
                                  {QStringLiteral("descricao"), QStringLiteral("Descrição"), 520}});
    // "Atualizar" runs the loader.
    c.atualizar = [] {
        dm().Conecta(true, true);
        TDM_CadastroNF::Reabrir(dm().CDS_OBS);
    };
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        EditorCadastro memo = texto(QStringLiteral("Descrição"), QStringLiteral("descricao"));
        memo.tipo = Tipo::Memo;
        CadastroDialogo* d = dialogo(dono, ds, QStringLiteral("TFrm_CadastroNF_Update_OBS"), QStringLiteral("Cadastro"),
                                     {memo}, {{QStringLiteral("descricao"), QStringLiteral("Descrição ")}});
        // The text holds at most 5000 characters.
        if (auto* m = qobject_cast<QPlainTextEdit*>(d->editor(QStringLiteral("descricao"))))
            QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
                const QString t = m->toPlainText();
                // setPlainText raises textChanged again, so this handler runs a second time inside
                // itself; by then the text has exactly 5000 characters, the test fails and it
                // stops. Pasting until the text reaches 5200 keeps the first 5000 and drops the
                // last 200. Replacing the text sends the cursor to the start, hence the move back
                // to the end.
                if (t.size() > 5000) {
                    m->setPlainText(t.left(5000));
                    m->moveCursor(QTextCursor::End);
                }
            });
        d->resize(560, 320);
        return d;
    };
    return criar(c, QStringLiteral("TFrm_CadastroNF_OBS"), parent);
}

// --- per-state details ---------------------------------------------------------------------------

CadastroLista* CriarListaDetalhesTributacao(QWidget* parent)
{
    DataSet* ds = dm().CDS_DetalhesTributacao;
    ConfigLista c = configuracao(QStringLiteral("Detalhes de Tributação"), ds,
                                 {{QStringLiteral("uf"), QStringLiteral("UF"), 60},
                                  {QStringLiteral("nome"), QStringLiteral("Estado"), 240}},
                                 {dm().CDS_CST});
    // The common closing is kept and extended with the taxation dataset, which is not among the
    // companions passed above and would otherwise stay open.
    const auto fechar = c.fechar;
    c.fechar = [fechar] {
        fechar();
        dm().CDS_Tributacao->close();
    };
    c.criarDialogo = [](QWidget* dono) -> QDialog* { return new Tfrm_detalhes_trib(dono); };
    // "Novo" opens the dialog with no state, "Editar" on the selected one; the list row the frame
    // started is dropped, the dialog keeps its own rows.
    c.exibirDialogo = [ds](QDialog* d) {
        QString uf;
        // The state code is read before the cancel below, because cancelling ends the Edit state
        // that tells "Editar" from "Novo". Editing the row of "SP" passes "SP"; a new row passes
        // an empty text, which opens the dialog with nothing selected.
        if (ds->state() == DataSet::State::Edit)
            uf = ds->field(QStringLiteral("uf")).asString();
        if (ds->editing())
            ds->cancel();
        // The cast relies on criarDialogo above making a Tfrm_detalhes_trib; the two callbacks
        // have to change together. The dialog saves through its own datasets, so this list sees a
        // new state only after being read again.
        static_cast<Tfrm_detalhes_trib*>(d)->show_tributacao(uf);
        if (zel::ui::ExibirModal())
            TDM_CadastroNF::Reabrir(ds);
    };
    return criar(c, QStringLiteral("TFrm_CadastroNF_DetalhesTribucao"), parent);
}

// --- fiscal operations ---------------------------------------------------------------------------

CadastroLista* CriarListaOperacao(QWidget* parent)
{
    DataSet* ds = dm().CDS_Operacao;
    ConfigLista c = configuracao(QStringLiteral("Operação"), ds,
                                 {{QStringLiteral("id"), QStringLiteral("ID"), 50},
                                  {QStringLiteral("f_ativo"), QStringLiteral("Ativo"), 50},
                                  {QStringLiteral("tipo"), QStringLiteral("Tipo"), 50},
                                  {QStringLiteral("descricao_op"), QStringLiteral("Descrição"), 250},
                                  {QStringLiteral("cfop_dentro"), QStringLiteral("CFOP Dentro"), 95},
                                  {QStringLiteral("cfop_fora"), QStringLiteral("CFOP Fora"), 95},
                                  {QStringLiteral("cfop_exterior"), QStringLiteral("CFOP Exterior"), 100}},
                                 {dm().CDS_CST});
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        // The page names are passed to each editor as its aba. Editors with the same text share a
        // page, so the two constants keep a typing difference from creating a third one.
        const QString geral = QStringLiteral("Dados Gerais");
        const QString opcoes = QStringLiteral("Opções");
        EditorCadastro descricao = texto(QStringLiteral("Descrição"), QStringLiteral("descricao_op"), geral);
        descricao.tamanhoMaximo = 100;
        QList<EditorCadastro> e{
            lista(QStringLiteral("Entrada/Saida"), QStringLiteral("tipo"), {QStringLiteral("E"), QStringLiteral("S")},
                  geral),
            lista(QStringLiteral("Ativo"), QStringLiteral("f_ativo"), {QStringLiteral("S"), QStringLiteral("N")}, geral),
            descricao,
            texto(QStringLiteral("CFOP dentro"), QStringLiteral("cfop_dentro"), geral),
            texto(QStringLiteral("CFOP fora"), QStringLiteral("cfop_fora"), geral),
            texto(QStringLiteral("CFOP exterior"), QStringLiteral("cfop_exterior"), geral),
            texto(QStringLiteral("Código CST"), QStringLiteral("id_cts"), geral),
            texto(QStringLiteral("Código CSOSN"), QStringLiteral("csosn"), geral),
            lista(QStringLiteral("Tributação ICMS"), QStringLiteral("cod_trib_icms"), kTributacao3, geral),
            lista(QStringLiteral("Tributação IPI"), QStringLiteral("cod_trib_ipi"), kTributacao3, geral),
            lista(QStringLiteral("Tributação ISS"), QStringLiteral("cod_trib_iss"), kTributacao2, geral),
            lista(QStringLiteral("Tributação PIS"), QStringLiteral("cod_trib_pis"), kTributacao2, geral),
            lista(QStringLiteral("Tributação COFINS"), QStringLiteral("cod_trib_cofins"), kTributacao2, geral),
        };
        // These columns store the words "Não" and "Sim", while the group after them stores "S" and
        // "N". The two groups can't be merged without changing the stored values.
        const QList<QPair<const char*, const char*>> flags{
            {"flag_zf", "Venda para Zona Franca Manaus ou ALC?"},
            {"flag_red_icms", "Operação permite redução do ICMS?"},
            {"rec_ant_icms", "Recolhimento antecipado do ICMS na origem?"},
            {"flag_frete_cif", "Calcular ICMS sobre frete CIF?"},
            {"flag_sub_trib", "Operação permite substituição tributária?"},
            {"sub_trib_ant", "ICMS cobrado anteriormente SubTributária?"},
            {"flag_nf_compl", "NF complementar?"},
            {"flag_nf_ajuste", "NF de ajuste?"},
            {"flag_consumo", "Consumo próprio?"},
            {"flag_comissao", "Calcular comissão?"},
            {"flag_estoque", "Integra estoques?"}};
        for (const auto& [campo, rotulo] : flags)
            e << lista(QString::fromUtf8(rotulo), QString::fromUtf8(campo), kNaoSim, opcoes);
        // What the send of the older notes does with a note of this operation: without a way to
        // set them no note would ever post stock or finance.
        const QList<QPair<const char*, const char*>> envio{
            {"f_atualiza_estoque", "Atualiza estoque?"},
            {"f_movimenta_caixa", "Gera contas a pagar/receber?"},
            {"f_emite_nota", "Nota de entrada emitida pela empresa?"},
            {"f_calc_icms", "CFOP do item pela tributação do produto?"},
            {"f_calc_custo", "Calcula custo?"}};
        for (const auto& [campo, rotulo] : envio)
            e << lista(QString::fromUtf8(rotulo), QString::fromUtf8(campo), {QStringLiteral("S"), QStringLiteral("N")},
                       opcoes);
        CadastroDialogo* d = dialogo(dono, ds, QStringLiteral("TFrm_CadastroNF_UpdateOperacao"),
                                     QStringLiteral("Cadastro de Operação"), e,
                                     {{QStringLiteral("tipo"), QStringLiteral("Tipo, ")},
                                      {QStringLiteral("f_ativo"), QStringLiteral("Ativo, ")},
                                      {QStringLiteral("descricao_op"), QStringLiteral("Descrição, ")}});
        // The CFOPs come from the registrations' CFOP picker.
        const QList<QPair<const char*, const char*>> cfops{
            {"cfop_dentro", "Btn_CFOP_Dentro"}, {"cfop_fora", "Btn_CFOP_Fora"}, {"cfop_exterior", "Btn_CFOP_Exterior"}};
        for (const auto& [campo, nome] : cfops) {
            // The click comes long after the loop has ended, so the handler captures its own copy
            // of the column name. The dialog is the context object of the connection, which ends
            // with it.
            const QString coluna = QString::fromUtf8(campo);
            QPushButton* b = botaoReticencias(d, coluna, QString::fromUtf8(nome));
            QObject::connect(b, &QPushButton::clicked, d, [d, coluna] {
                Protegido([&] { EscolherCFOPOperacao(*d, coluna); });
            });
        }
        // CST and CSOSN are both picked from nf_cst.
        for (const auto& [campo, nome] : QList<QPair<const char*, const char*>>{{"id_cts", "Btn_CST"},
                                                                                 {"csosn", "Btn_CSOSN"}}) {
            const QString coluna = QString::fromUtf8(campo);
            QPushButton* b = botaoReticencias(d, coluna, QString::fromUtf8(nome));
            QObject::connect(b, &QPushButton::clicked, d, [d, coluna] {
                Protegido([&] { EscolherCSTOperacao(*d, coluna); });
            });
        }
        // Under the Simples regimes (1 and 2) an operation has a CSOSN, not a CST.
        d->aoPreparar = [](CadastroDialogo& f) {
            TDM_CadastroNF::Reabrir(dm().CDS_CST);
            const QString modalidade = TDM_CadastroNF::ModalidadeEmpresa();
            const bool simples = modalidade == QLatin1String("1") || modalidade == QLatin1String("2");
            f.editor(QStringLiteral("id_cts"))->setEnabled(!simples);
            if (auto* b = f.findChild<QPushButton*>(QStringLiteral("Btn_CST")))
                b->setEnabled(!simples);
        };
        d->setMinimumWidth(520);
        return d;
    };
    return criar(c, QStringLiteral("TFrm_CadastroNF_Operacao"), parent);
}

// The column must belong to a text editor of the form, because its current text opens the picker
// at the present choice. The pick is read from the current row of the picker's dataset, which
// therefore has to be open and not empty. A cancelled picker leaves the operation untouched.
void EscolherCFOPOperacao(CadastroDialogo& d, const QString& coluna)
{
    DataSet* ds = d.dataSet();
    const QString atual = qobject_cast<QLineEdit*>(d.editor(coluna))->text();
    if (!Frm_Cadastro_Filtro_CFOP().ShowForm(atual))
        return;
    DataSet* cfop = dm().CDS_Filtro_CFOP;
    if (!cfop->active() || cfop->isEmpty())
        return;
    // A value can be set only on a row being edited or inserted. A form already in either state
    // keeps it, so the other typed values are not lost.
    if (!ds->editing())
        ds->edit();
    ds->setValue(coluna, cfop->field(QStringLiteral("codigo")).value());
}

// Works like EscolherCFOPOperacao, except that this picker returns a record: F_retorno tells
// whether something was picked and F_id is what goes into the column. Both id_cts and csosn are
// filled through here, so each receives the same kind of value.
void EscolherCSTOperacao(CadastroDialogo& d, const QString& coluna)
{
    DataSet* ds = d.dataSet();
    const QString atual = qobject_cast<QLineEdit*>(d.editor(coluna))->text();
    const TFiltrocst r = Frm_Filtro_CST().ShowForm(atual);
    if (!r.F_retorno)
        return;
    if (!ds->editing())
        ds->edit();
    ds->setValue(coluna, r.F_id);
}
