/*
 * Maintains payment conditions: a FACONPAG header and its instalment lines in FAITECPG, tied by
 * the condition code. Leaving the code field opens the header or starts one with defaults; leaving
 * the instalment number finds or starts a line, which b_salvarClick posts by itself. The header is
 * posted only by b_finalizarClick, which first checks the lines against it and drops a condition
 * that has none. The flag ocupado silences the exit handlers while the form clears, and
 * finalizando silences the one of the instalment number during the finish.
 */
#include "commercial/legacy/forms/fveconpag_man.h"

#include "commercial/legacy/regras_legado.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::comercial::legado {

using zel::db::DataSet;

Tfveconpag_pes::Tfveconpag_pes(QWidget* parent)
    : TPesquisaPadrao(PesquisaCondicoesPagamento(),
                      {{"codigo", "Código", 55}, {"descricao", "Descrição", 220}, {"qtde_dup", "Qtde dup", 60},
                       {"encargos", "Encargos", 70}, {"valor_minimo", "Valor mínimo", 90},
                       {"divisao", "Divisão duplicatas", 120}, {"flag_ipi", "Tratamento IPI", 140},
                       {"flag_icms", "Tratamento ICMS", 140}},
                      parent, QStringLiteral("Parâmetros para pesquisa"))
{
    setObjectName(QStringLiteral("Tfveconpag_pes"));
    resize(900, 420);
}

namespace {
// These texts are the stored values, not just captions: the combos are bound with them and the
// rules receive them as text. Rewording one would no longer match the rows already saved.
const QStringList kDivisao{QStringLiteral("Número duplicatas"), QStringLiteral("Percentual")};
// The first entry of this list and of the two below is also written out in codigoExit as the
// proposal for a new condition, so the wording has to change in both places.
const QStringList kIpi{QStringLiteral("Rateio duplicata"), QStringLiteral("I.P.I. na 1a. duplicata"),
                       QStringLiteral("1a. duplicata = I.P.I.")};
const QStringList kIcms{QStringLiteral("Rateio duplicata"), QStringLiteral("I.C.M.S. na 1a. duplicata"),
                        QStringLiteral("1a. duplicata = I.C.M.S.")};
const QStringList kIcmsSt{QStringLiteral("Rateio duplicata"), QStringLiteral("I.C.M.S ST. na 1a. duplicata"),
                          QStringLiteral("1a. duplicata = I.C.M.S. ST")};
const QStringList kCodVencto{QStringLiteral("Dias da data"), QStringLiteral("Fora a quinzena"),
                             QStringLiteral("Fora a semana"), QStringLiteral("Fora o mês")};
const QStringList kTexto{QStringLiteral("Antecipado"),     QStringLiteral("À vista"),   QStringLiteral("C/Apresentação"),
                         QStringLiteral("C/Entrega"),      QStringLiteral("S/Apresentação"), QStringLiteral("Outro"),
                         QStringLiteral("Adiantado"),      QStringLiteral("Crédito ICMS")};
// Starts on Monday and runs parallel to kNomesDias. codigoExit relies on the first five being the
// working days, so the order cannot be changed freely.
const char* kDias[7] = {"FLAG_SEG", "FLAG_TER", "FLAG_QUA", "FLAG_QUI", "FLAG_SEX", "FLAG_SAB", "FLAG_DOM"};
const char* kNomesDias[7] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
} // namespace

Tfveconpag_man::Tfveconpag_man(QWidget* parent) : TLegadoBase(QStringLiteral("Tfveconpag_man"), QStringLiteral("Tipos de Pagamento"), parent)
{
    cds_faconpag = zel::db::NovaCadeia(this, QStringLiteral("SELECT * FROM FACONPAG WHERE codigo = :codigo"), QStringLiteral("FACONPAG"), {QStringLiteral("CODIGO")}, false);
    // Two key columns, because a condition has several lines and only the instalment number tells
    // them apart. Sorting by it also fixes the order in which the finish collects the percentages.
    cds_faitecpg = zel::db::NovaCadeia(this, QStringLiteral("SELECT * FROM FAITECPG WHERE codigo = :codigo ORDER BY NUM_DUP"), QStringLiteral("FAITECPG"), {QStringLiteral("CODIGO"), QStringLiteral("NUM_DUP")}, false);

    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    b_novo = botao(QStringLiteral("&Novo (F9)"), QStringLiteral("b_novo"), barra);
    b_excluir = botao(QStringLiteral("&Excluir (F6)"), QStringLiteral("b_excluir"), barra);
    b_pesquisa = botao(QStringLiteral("&Pesquisa (F4)"), QStringLiteral("b_pesquisa"), barra);
    barra->addStretch(1);
    b_sair = botao(QStringLiteral("Sai&r (Ctrl+S)"), QStringLiteral("b_sair"), barra);
    v->addLayout(barra);

    auto* gCab = new QGroupBox(QStringLiteral("Condição de pagamento"), this);
    auto* g = new QGridLayout(gCab);
    // The code is a search key typed by the user and has no binding; codigoExit writes it into a
    // new header itself.
    codigo = CaixaNumero(gCab, QStringLiteral("codigo"), 4, 70);
    // The three helpers that follow bind their controls to the header set. Controls for the
    // instalment lines are built further down with their own binding.
    auto dbEdit = [&](const char* nome, const char* campo) {
        auto* e = new zel::ui::DBEdit(gCab);
        e->setObjectName(QLatin1String(nome));
        e->bind(cds_faconpag, QLatin1String(campo));
        return e;
    };
    auto dbCombo = [&](const char* nome, const char* campo, const QStringList& itens, QWidget* pai) {
        auto* c = new zel::ui::DBComboBox(pai);
        c->setObjectName(QLatin1String(nome));
        c->bind(cds_faconpag, QLatin1String(campo), itens);
        return c;
    };
    auto dbCheck = [&](const char* nome, const QString& rotulo, const char* campo, QWidget* pai) {
        auto* c = new zel::ui::DBCheckBox(rotulo, pai);
        c->setObjectName(QLatin1String(nome));
        // The database holds the words "Sim" and "Não" for these flags, so code that sets them
        // must use the same words.
        c->bind(cds_faconpag, QLatin1String(campo), QStringLiteral("Sim"), QStringLiteral("Não"));
        return c;
    };
    descricao = dbEdit("descricao", "DESCRICAO");
    descricao->setMaxLength(40);
    encargos = dbEdit("encargos", "ENCARGOS");
    valor_minimo = dbEdit("valor_minimo", "VALOR_MINIMO");
    qtde_dup = dbEdit("qtde_dup", "QTDE_DUP");
    dias_multiplos = dbEdit("dias_multiplos", "DIAS_MULTIPLOS");
    divisao = dbCombo("divisao", "DIVISAO", kDivisao, gCab);
    flag_ipi = dbCombo("flag_ipi", "FLAG_IPI", kIpi, gCab);
    flag_icms = dbCombo("flag_icms", "FLAG_ICMS", kIcms, gCab);
    flag_icms_st = dbCombo("flag_icms_st", "FLAG_ICMS_ST", kIcmsSt, gCab);
    pontoDecimal(encargos);
    pontoDecimal(valor_minimo);
    int r = 0;
    // Places a label at the given column and its control right after it, so columns 0 and 2 make
    // two pairs in a row. The row counter is captured by reference, which is why raising r between
    // calls moves to the next row.
    auto linha = [&](const QString& rotulo, QWidget* w, int col = 0) {
        g->addWidget(new QLabel(rotulo, gCab), r, col);
        g->addWidget(w, r, col + 1);
    };
    linha(QStringLiteral("Código"), codigo);
    linha(QStringLiteral("Descrição"), descricao, 2);
    ++r;
    linha(QStringLiteral("Encargos (%)"), encargos);
    linha(QStringLiteral("Faturamento mínimo"), valor_minimo, 2);
    ++r;
    linha(QStringLiteral("Qt duplicatas"), qtde_dup);
    linha(QStringLiteral("Divisão das duplicatas"), divisao, 2);
    ++r;
    linha(QStringLiteral("Tratamento do I.P.I."), flag_ipi);
    linha(QStringLiteral("Tratamento do I.C.M.S."), flag_icms, 2);
    ++r;
    linha(QStringLiteral("Tratamento I.C.M.S. ST"), flag_icms_st);
    g->setColumnStretch(3, 1);
    v->addWidget(gCab);

    auto* meio = new QHBoxLayout;
    auto* gOpc = new QGroupBox(QStringLiteral("Opções"), this);
    auto* vo = new QVBoxLayout(gOpc);
    altera_vencimentos = dbCheck("altera_vencimentos", QStringLiteral("Permitir a alteração dos vencimentos"),
                                 "ALTERA_VENCIMENTOS", gOpc);
    flag_boleto = dbCheck("flag_boleto", QStringLiteral("Gerar boletos de cobrança"), "FLAG_BOLETO", gOpc);
    flag_nota_debito = dbCheck("flag_nota_debito", QStringLiteral("Gerar notas de débito"), "FLAG_NOTA_DEBITO", gOpc);
    for (QWidget* w : {static_cast<QWidget*>(altera_vencimentos), static_cast<QWidget*>(flag_boleto),
                       static_cast<QWidget*>(flag_nota_debito)})
        vo->addWidget(w);
    meio->addWidget(gOpc);
    auto* gDias = new QGroupBox(QStringLiteral("Dias permitidos"), this);
    auto* gd = new QGridLayout(gDias);
    for (int i = 0; i < 7; ++i) {
        dias[i] = dbCheck(kDias[i], QString::fromUtf8(kNomesDias[i]), kDias[i], gDias);
        // The helper named the box after its field in capitals; this gives it the lower-case style
        // of the other controls, so FLAG_SEG becomes flag_seg.
        dias[i]->setObjectName(QString::fromLatin1(kDias[i]).toLower());
        // Four days fill the first row and three the second: index 5, Saturday, lands in row 1,
        // column 1.
        gd->addWidget(dias[i], i / 4, i % 4);
    }
    meio->addWidget(gDias);
    auto* gMult = new QGroupBox(QStringLiteral("Dias do mês permitido"), this);
    auto* fm = new QFormLayout(gMult);
    // The helper created it inside the header group; it moves to the group where it is shown.
    dias_multiplos->setParent(gMult);
    fm->addRow(QStringLiteral("Múltiplos"), dias_multiplos);
    meio->addWidget(gMult);
    v->addLayout(meio);

    group_vencimentos = new QGroupBox(QStringLiteral("Vencimentos"), this);
    group_vencimentos->setObjectName(QStringLiteral("group_vencimentos"));
    auto* gv = new QGridLayout(group_vencimentos);
    // Left unbound on purpose of the lookup in num_dupExit: binding it to NUM_DUP would make
    // typing another number renumber the current line instead of selecting one.
    num_dup = new QLineEdit(group_vencimentos);
    num_dup->setObjectName(QStringLiteral("num_dup"));
    num_dup->setMaxLength(2);
    num_dup->setValidator(new QIntValidator(0, 99, num_dup));
    auto lEdit = [&](const char* nome, const char* campo) {
        auto* e = new zel::ui::DBEdit(group_vencimentos);
        e->setObjectName(QLatin1String(nome));
        e->bind(cds_faitecpg, QLatin1String(campo));
        return e;
    };
    qtde_dias = lEdit("qtde_dias", "QTDE_DIAS");
    percentual = lEdit("percentual", "PERCENTUAL");
    pontoDecimal(percentual);
    cod_vencto = new zel::ui::DBComboBox(group_vencimentos);
    cod_vencto->setObjectName(QStringLiteral("cod_vencto"));
    cod_vencto->bind(cds_faitecpg, QStringLiteral("COD_VENCTO"), kCodVencto);
    texto = new zel::ui::DBComboBox(group_vencimentos);
    texto->setObjectName(QStringLiteral("texto"));
    texto->bind(cds_faitecpg, QStringLiteral("TEXTO"), kTexto);
    const QStringList rot{QStringLiteral("# Duplicata"), QStringLiteral("# Dias"), QStringLiteral("Código de vencimento"),
                          QStringLiteral("Texto de vencimento"), QStringLiteral("Percentual")};
    // Must follow the order of the captions above, as both lists are walked with one index.
    QWidget* ws[] = {num_dup, qtde_dias, cod_vencto, texto, percentual};
    for (int i = 0; i < 5; ++i) {
        gv->addWidget(new QLabel(rot[i], group_vencimentos), 0, i);
        gv->addWidget(ws[i], 1, i);
    }
    auto* bl = new QHBoxLayout;
    b_salvar = botao(QStringLiteral("&Salvar"), QStringLiteral("b_salvar"), bl);
    b_finalizar = botao(QStringLiteral("&Finalizar"), QStringLiteral("b_finalizar"), bl);
    bl->addStretch(1);
    gv->addLayout(bl, 1, 5);
    grid_vencimentos = new zel::ui::DBGrid(group_vencimentos);
    grid_vencimentos->setObjectName(QStringLiteral("grid_vencimentos"));
    grid_vencimentos->bind(cds_faitecpg, {{"NUM_DUP", "# Duplicata", 80}, {"QTDE_DIAS", "# Dias", 70},
                                          {"COD_VENCTO", "Código de vencimento", 160},
                                          {"TEXTO", "Texto de vencimento", 150}, {"PERCENTUAL", "Percentual", 90}});
    gv->addWidget(grid_vencimentos, 2, 0, 1, 6);
    v->addWidget(group_vencimentos, 1);
    resize(820, 620);

    connect(b_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(b_salvar, &QPushButton::clicked, this, [this] { b_salvarClick(); });
    connect(b_finalizar, &QPushButton::clicked, this, [this] { b_finalizarClick(); });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    aoEntrar(codigo, [this] { codigoEnter(); });
    aoSair(codigo, [this] { codigoExit(); });
    aoEntrar(num_dup, [this] { num_dupEnter(); });
    aoSair(num_dup, [this] { num_dupExit(); });
    // The name beside each control is what campoExit uses to pick the data set and the rule, so it
    // must be the field the control is bound to.
    const QList<QPair<QString, QWidget*>> checados{
        {"DESCRICAO", descricao}, {"QTDE_DUP", qtde_dup},   {"DIVISAO", divisao},       {"FLAG_IPI", flag_ipi},
        {"FLAG_ICMS", flag_icms}, {"FLAG_ICMS_ST", flag_icms_st}, {"COD_VENCTO", cod_vencto}, {"TEXTO", texto},
        {"PERCENTUAL", percentual}};
    // The pair is captured by value, since the handler runs long after the loop variable is gone.
    for (const auto& c : checados)
        aoSair(c.second, [this, c] { campoExit(c.first, c.second); });
    Reset();
}

// Enables the bound controls by the data set they belong to, header and lines separately. It walks
// all child widgets, so a new bound edit is covered without being listed here.
void Tfveconpag_man::fontesAtivas(bool cabecalho, bool linhas)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* e = qobject_cast<zel::ui::DBEdit*>(w);
        auto* c = qobject_cast<zel::ui::DBComboBox*>(w);
        auto* k = qobject_cast<zel::ui::DBCheckBox*>(w);
        DataSet* ds = e ? e->dataSet() : nullptr;
        // Combos are told apart by pointer: one added for the instalment lines must be named here,
        // or it would be enabled together with the header.
        if (c)
            ds = (c == cod_vencto || c == texto) ? cds_faitecpg : cds_faconpag;
        if (k)
            ds = cds_faconpag;
        if (ds)
            w->setEnabled(ds == cds_faconpag ? cabecalho : linhas);
    }
    // It has no data set, so the loop passes it by. It follows the header because a condition
    // without lines still needs a number typed to start its first one.
    num_dup->setEnabled(cabecalho);
}

// Returns to an empty form that waits for a code. Edits in progress are cancelled in both sets,
// the lines before their header.
void Tfveconpag_man::Reset()
{
    // Put back at the end instead of lowered, because Novo and Excluir call this with the flag
    // raised and still need it so.
    const bool antes = ocupado;
    ocupado = true;
    if (cds_faitecpg->active() && cds_faitecpg->editing())
        cds_faitecpg->cancel();
    if (cds_faconpag->active() && cds_faconpag->editing())
        cds_faconpag->cancel();
    cds_faitecpg->close();
    cds_faconpag->close();
    fontesAtivas(false, false);
    for (QLineEdit* e : {static_cast<QLineEdit*>(codigo), static_cast<QLineEdit*>(descricao),
                         static_cast<QLineEdit*>(qtde_dias), static_cast<QLineEdit*>(encargos),
                         static_cast<QLineEdit*>(valor_minimo), num_dup})
        e->clear();
    b_salvar->setEnabled(false);
    b_finalizar->setEnabled(false);
    codigo->setFocus();
    ocupado = antes;
}

void Tfveconpag_man::AoAbrir()
{
    Reset();
}

void Tfveconpag_man::AoFechar()
{
    Reset();
}

// Starting a new condition turns the search off; returning to the code field makes it available
// again.
void Tfveconpag_man::codigoEnter() { b_pesquisa->setEnabled(true); }

// Opens the condition typed, or starts a new one when the code does not exist, so there is no
// separate step for including a record. Nothing is written yet: a new header lives only in the
// data set until the finish.
void Tfveconpag_man::codigoExit()
{
    if (ocupado)
        return;
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Código inválido."), codigo);
        return;
    }
    bool ok = false;
    const int cod = t.toInt(&ok);
    // Raised before either data set is touched, so the condition already loaded stays as it was.
    if (!ok)
        throw std::invalid_argument(("'" + t + "' não é um valor inteiro válido").toStdString());
    // Going to another code abandons the line and the header being edited.
    if (cds_faitecpg->active() && cds_faitecpg->editing())
        cds_faitecpg->cancel();
    if (cds_faconpag->active() && cds_faconpag->editing())
        cds_faconpag->cancel();
    cds_faconpag->close();
    cds_faconpag->setParam(QStringLiteral("codigo"), cod);
    cds_faconpag->open();
    cds_faitecpg->close();
    // Given the code here but opened in the branches below, once the header is known to be
    // editable or new.
    cds_faitecpg->setParam(QStringLiteral("codigo"), cod);
    if (!cds_faconpag->isEmpty()) {
        try {
            // If the row cannot be put in edit state, the focus goes back to the code and the
            // lines stay closed, which also keeps num_dupExit from acting.
            cds_faconpag->edit();
        } catch (const std::exception&) {
            codigo->setFocus();
            return;
        }
        // Shows the code as the row gives it: typing 0007 finds code 7, and the field then takes
        // the stored value.
        codigo->setText(cds_faconpag->field(QStringLiteral("CODIGO")).asString());
        cds_faitecpg->open();
        // With lines present the first number is proposed and the line fields open. Without them
        // only the number can be typed, and num_dupExit opens the rest.
        if (!cds_faitecpg->isEmpty()) {
            fontesAtivas(true, true);
            num_dup->setText(cds_faitecpg->field(QStringLiteral("NUM_DUP")).asString());
        } else {
            fontesAtivas(true, false);
            num_dup->clear();
        }
        return;
    }
    cds_faconpag->append();
    cds_faconpag->setValue(QStringLiteral("CODIGO"), cod);
    // A check box stores one of two words, so a new header gets an explicit "Não" instead of an
    // empty value.
    for (const char* f : {"ALTERA_VENCIMENTOS", "FLAG_BOLETO", "FLAG_NOTA_DEBITO"})
        cds_faconpag->setValue(QLatin1String(f), QStringLiteral("Não"));
    // Indexes 0 to 4 are Monday to Friday; the weekend comes from a rule of its own below.
    for (int i = 0; i < 5; ++i)
        cds_faconpag->setValue(QLatin1String(kDias[i]), QStringLiteral("Sim"));
    const QString fimSemana = FlagFimDeSemanaNovaCondicao();
    cds_faconpag->setValue(QStringLiteral("FLAG_SAB"), fimSemana);
    cds_faconpag->setValue(QStringLiteral("FLAG_DOM"), fimSemana);
    // What entering the first field of a new condition proposes.
    cds_faconpag->setValue(QStringLiteral("DIVISAO"), kDivisao[0]);
    for (const char* f : {"FLAG_IPI", "FLAG_ICMS", "FLAG_ICMS_ST"})
        cds_faconpag->setValue(QLatin1String(f), QStringLiteral("Rateio duplicata"));
    // Opened although a new code normally has no lines, because num_dupExit returns early while
    // this set is closed and no instalment could be added.
    cds_faitecpg->open();
    fontesAtivas(true, true);
    b_pesquisa->setEnabled(false);
}

// Checks one field as the focus leaves it and returns the focus target with the message. It reads
// what is on screen, not the data set, so the check does not depend on the value having been
// passed on yet.
void Tfveconpag_man::campoExit(const QString& campo, QWidget* controle)
{
    if (ocupado)
        return;
    DataSet* ds = (campo == QLatin1String("COD_VENCTO") || campo == QLatin1String("TEXTO") ||
                   campo == QLatin1String("PERCENTUAL"))
                      ? cds_faitecpg
                      : cds_faconpag;
    // Nothing in edit state means nothing the user could have changed, so passing through the
    // field raises no message.
    if (!ds->active() || !ds->editing())
        return;
    QString valor;
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        valor = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(controle))
        valor = c->currentText();
    // The treatments of both taxes go along with each field, so the rule can judge one choice
    // against the other. An empty answer means the value is accepted.
    const QString msg = ChecarCampoCondicao(campo, valor, flag_ipi->currentText(), flag_icms->currentText());
    if (!msg.isEmpty())
        Consistencia(msg, controle);
}

// Returning to the number gives up a line not yet saved and makes the finish available again; the
// save waits until a line is chosen.
void Tfveconpag_man::num_dupEnter()
{
    b_salvar->setEnabled(false);
    b_finalizar->setEnabled(true);
    if (ocupado)
        return;
    if (cds_faitecpg->active() && cds_faitecpg->editing())
        cds_faitecpg->cancel();
    num_dup->selectAll();
    qtde_dias->clear();
    percentual->clear();
}

// Turns the typed number into a line under edit. It stays quiet during the finish, while the form
// clears, and when no condition is loaded.
void Tfveconpag_man::num_dupExit()
{
    if (finalizando || ocupado || !cds_faitecpg->active())
        return;
    const QString t = num_dup->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Número da duplicata inválido."), num_dup);
        return;
    }
    const int n = t.toInt();
    if (cds_faitecpg->editing())
        cds_faitecpg->cancel();
    if (cds_faitecpg->locate(QStringLiteral("NUM_DUP"), n)) {
        try {
            cds_faitecpg->edit();
        } catch (const std::exception&) {
            num_dup->setFocus();
            return;
        }
    } else {
        cds_faitecpg->append();
        // Taken from the header row rather than from the code field, so the line belongs to the
        // condition loaded even if that text has changed.
        cds_faitecpg->setValue(QStringLiteral("CODIGO"), cds_faconpag->value(QStringLiteral("CODIGO")));
        cds_faitecpg->setValue(QStringLiteral("NUM_DUP"), n);
        cds_faitecpg->setValue(QStringLiteral("QTDE_DIAS"), 0);
        cds_faitecpg->setValue(QStringLiteral("COD_VENCTO"), kCodVencto[0]);
    }
    fontesAtivas(true, true);
    // While a line is under edit only saving is offered, because the finish would cancel it.
    b_salvar->setEnabled(true);
    b_finalizar->setEnabled(false);
}

// Stores just the current line; the header keeps its own edit until the finish.
void Tfveconpag_man::b_salvarClick()
{
    if (cds_faitecpg->active() && cds_faitecpg->editing()) {
        try {
            if (GravarControles())
                zel::db::runUnit(cds_faitecpg->connection(), [&] { cds_faitecpg->post(); });
        } catch (const std::exception& e) {
            // Said; the line stays as typed for the user to correct and save again.
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            return;
        }
    }
    b_finalizar->setEnabled(true);
}

// Ends work on the condition. With lines it validates them and posts the header; without any it
// discards the condition, since one with no instalments is not kept.
void Tfveconpag_man::b_finalizarClick()
{
    if (!cds_faconpag->active())
        return;
    // Raised after the early return, so each way out below has to lower it again; left up, it
    // would stop num_dupExit from selecting lines.
    finalizando = true;
    // An unsaved line is dropped first, so the count and the percentages come from saved lines
    // alone.
    if (cds_faitecpg->editing())
        cds_faitecpg->cancel();
    const int linhas = cds_faitecpg->recordCount();
    if (linhas > 0) {
        GravarControles();
        QList<double> perc;
        // Reads by index without moving the current row. Lines with 40 and 60 give the list 40,
        // 60, in instalment order.
        for (int i = 0; i < linhas; ++i)
            perc << cds_faitecpg->valueAt(i, QStringLiteral("PERCENTUAL")).toDouble();
        // Compares the lines found with the number of instalments and the way of division set in
        // the header. A message stops the finish before anything is posted, leaving the header
        // under edit.
        const QString msg = ChecarVencimentos(linhas, cds_faconpag->value(QStringLiteral("QTDE_DUP")).toInt(),
                                              cds_faconpag->value(QStringLiteral("DIVISAO")).toString(), perc);
        if (!msg.isEmpty()) {
            Consistencia(msg, num_dup);
            finalizando = false;
            return;
        }
        try {
            // Loading left the header under edit, but setting values needs that state, so it is
            // entered again if it was lost.
            if (!cds_faconpag->editing())
                cds_faconpag->edit();
            cds_faconpag->setValue(QStringLiteral("EXPORTAR"), QStringLiteral("Sim"));
            CarimbarDatas(*cds_faconpag);
            zel::db::runUnit(cds_faconpag->connection(), [&] { cds_faconpag->post(); });
            Reset();
        } catch (const std::exception& e) {
            // Said; the screen stays as it was.
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            finalizando = false;
            return;
        }
    } else {
        try {
            // A new header was never stored, so cancelling is enough. A stored one is deleted, and
            // its pending edit is cancelled first so that the removal acts on the row as it was
            // read.
            if (cds_faconpag->state() == DataSet::State::Insert)
                cds_faconpag->cancel();
            else if (!cds_faconpag->isEmpty()) {
                cds_faconpag->cancel();
                zel::db::runUnit(cds_faconpag->connection(), [&] { cds_faconpag->remove(); });
            }
        } catch (const std::exception& e) {
            // The condition without lines could not be dropped: said, and it stays on screen.
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            finalizando = false;
            return;
        }
        Reset();
    }
    b_finalizar->setEnabled(false);
    finalizando = false;
}

// Discards whatever is on screen without a question, including a new condition whose header was
// not finished.
void Tfveconpag_man::Novo()
{
    ocupado = true;
    Reset();
    ocupado = false;
}

// Deletes the condition and its lines after a confirmation. The flag stays up throughout, so the
// exit handlers do nothing when the message box takes the focus.
void Tfveconpag_man::Excluir()
{
    ocupado = true;
    const QString t = codigo->text().trimmed();
    if (cds_faconpag->active() && !t.isEmpty()) {
        // Refuses a header that is new or empty, and also a code field that no longer matches the
        // row: with 7 loaded and 8 typed, deleting would remove a condition other than the one
        // shown.
        if (cds_faconpag->state() == DataSet::State::Insert || cds_faconpag->isEmpty() ||
            cds_faconpag->value(QStringLiteral("CODIGO")).toInt() != t.toInt()) {
            Consistencia(QStringLiteral("Registro não encontrado."));
        } else if (Confirmacao(QStringLiteral("Deseja excluir o registro e todos os seus vencimentos?"))) {
            if (cds_faitecpg->editing())
                cds_faitecpg->cancel();
            cds_faconpag->cancel();
            try {
                // The condition and its lines go together or not at all.
                zel::db::runUnit(cds_faconpag->connection(), [&] {
                    // Goes back to the first line before each removal, so the loop does not depend
                    // on where the cursor lands after one and ends when no line is left.
                    while (!cds_faitecpg->isEmpty()) {
                        cds_faitecpg->first();
                        cds_faitecpg->remove();
                    }
                    // Removed after its lines, so no line is left pointing to a missing condition
                    // at any step.
                    cds_faconpag->remove();
                });
                // Reached only when the whole unit succeeded; after an error the message is shown
                // and the form is not cleared.
                Reset();
            } catch (const std::exception& e) {
                zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            }
        }
    }
    ocupado = false;
}

void Tfveconpag_man::Pesquisar()
{
    // The call can also come through the base class, so the button's state is checked here and
    // blocks a search while a new condition is being typed.
    if (!b_pesquisa->isEnabled())
        return;
    auto* p = new Tfveconpag_pes(this);
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        // Leaving without a choice keeps the current code. A chosen one is only written in the
        // field, and codigoExit loads it when the focus moves on.
        if (!p->retorno.isEmpty())
            codigo->setText(p->retorno);
        delete p;
    }
}

} // namespace zel::comercial::legado
