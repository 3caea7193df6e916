/*
 * Builds registration dialogs from a list of editor declarations and guards how they close. The
 * constructor turns each declaration into a bound control on a page form, and Preparar refreshes
 * look-up lists before a showing. A snapshot taken when the window is shown is later compared with
 * its rows and boxes, so closing asks about a pending change only if something differs. Saving
 * runs Validar, then gravar, then fechar; closing by any route goes through closeEvent and
 * FormCloseQuery. The definitions and the editors are parallel lists that share an index, which
 * most of the methods rely on.
 */
#include "platform/ui/cadastro_dialogo.h"

#include "platform/ui/db_controls.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/janela_na_tela.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zel::ui {

// Takes the last n rows out and puts one row back in their place. With 5 rows and n = 2, primeira
// is 3: both takes happen at index 3, because the second row moves up once the first is gone, and
// the joined row goes in at 3. Fewer than n rows, or n below 2, leaves the form as it was.
void JuntarLinhas(QFormLayout* f, int n)
{
    if (n < 2 || f->rowCount() < n)
        return;
    const int primeira = f->rowCount() - n;
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    QWidget* rotulo = nullptr;
    bool temRotulo = false;
    for (int i = 0; i < n; ++i) {
        // takeRow keeps the widgets alive and hands over the layout items, so the items are
        // deleted here while their widgets move to the new row.
        const QFormLayout::TakeRowResult r = f->takeRow(primeira);
        if (r.labelItem) {
            QWidget* l = r.labelItem->widget();
            delete r.labelItem;
            // Only the first row's label stays in the label column; later labels go between the
            // editors, without stretch.
            if (i == 0) {
                rotulo = l;
                temRotulo = true;
            } else if (l) {
                linha->addWidget(l);
            }
        }
        if (r.fieldItem) {
            if (QWidget* w = r.fieldItem->widget()) {
                delete r.fieldItem;
                linha->addWidget(w, 1);
            } else if (QLayout* l = r.fieldItem->layout()) {
                // A field that is itself a layout comes from an earlier join. It is its own layout
                // item, so it is moved whole and must not be deleted. This is what lets a third
                // editor join a row that already holds two.
                linha->addLayout(l, 1);
            }
        }
    }
    // A first row without a label, such as a tick box, gives a joined row that spans both columns.
    if (temRotulo)
        f->insertRow(primeira, rotulo, linha);
    else
        f->insertRow(primeira, linha);
}

namespace {
// Asks for its page's whole size, but never more than the height it is given.
class Rolagem : public QScrollArea {
public:
    Rolagem(int alturaMaxima, QWidget* parent) : QScrollArea(parent), maxima_(alturaMaxima) {}
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        // The frame is drawn outside the page, so its width is added on both sides.
        QSize s = widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
        // A page that is too tall gets the height limit plus room for the vertical bar. With a
        // limit of 655, a 900-pixel page asks for 655 and a wider frame, while a 500-pixel page
        // keeps its own size.
        if (s.height() > maxima_)
            s = QSize(s.width() + verticalScrollBar()->sizeHint().width(), maxima_);
        return s;
    }
    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        // The minimum width always includes the vertical bar, since there is no horizontal bar to
        // reach columns that would be cut off. The height may shrink freely because it scrolls.
        return QSize(widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() +
                         2 * frameWidth(),
                     QScrollArea::minimumSizeHint().height());
    }

private:
    int maxima_;
};
} // namespace

// Sizes a window once. The resize at the end sets WA_Resized itself, so later showings keep the
// size the window had, including one the user chose.
void DimensionarJanela(QWidget* janela)
{
    if (janela->testAttribute(Qt::WA_Resized))
        return;
    QSize s = janela->sizeHint().expandedTo(janela->minimumSizeHint());
    const QRect tela = AreaDaTela()(janela);
    // An empty rectangle means no screen limit is applied. Otherwise the size is cut to the screen
    // first and raised to the minimum last, so the minimum wins when the two conflict.
    if (!tela.isEmpty())
        s = s.boundedTo(tela.size()).expandedTo(janela->minimumSizeHint());
    janela->resize(s);
}

// The scroll area takes ownership of conteudo, and the page is stretched to fill the frame when
// there is room to spare.
QScrollArea* AreaRolavel(QWidget* conteudo, int alturaMaxima, QWidget* parent)
{
    auto* a = new Rolagem(alturaMaxima, parent);
    a->setFrameShape(QFrame::NoFrame);
    a->setWidgetResizable(true);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->setWidget(conteudo);
    return a;
}

TFrm_Cadastro_Model::TFrm_Cadastro_Model(QWidget* parent) : QDialog(parent)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* conteudo = new QWidget;
    corpo = new QVBoxLayout(conteudo);
    const int painel = 43;
    // The page may take what the button panel leaves: 698 - 43 = 655 pixels before it starts to
    // scroll.
    raiz->addWidget(AreaRolavel(conteudo, kAlturaMaximaCadastro - painel, this), 1);
    panel_buttons = new QWidget(this);
    panel_buttons->setObjectName(QStringLiteral("panel_buttons"));
    panel_buttons->setFixedHeight(painel);
    auto* h = new QHBoxLayout(panel_buttons);
    h->addStretch(1);
    raiz->addWidget(panel_buttons);
}

// The snapshot object is a child of the window and is freed with it. It sees showings only from
// this first call on, so a call made after the window is shown leaves it untaken until the next
// showing.
RetratoJanela& TFrm_Cadastro_Model::retrato()
{
    if (!retrato_)
        retrato_ = new RetratoJanela(this);
    return *retrato_;
}

QPushButton* TFrm_Cadastro_Model::addBotao(const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption, panel_buttons);
    b->setObjectName(objectName);
    // The layout ends with the stretch added in the constructor, so inserting at count - 1 puts
    // each button before it: the first goes to index 0, the second to index 1.
    auto* h = static_cast<QHBoxLayout*>(panel_buttons->layout());
    h->insertWidget(h->count() - 1, b);
    return b;
}

void TFrm_Cadastro_Model::showEvent(QShowEvent* e)
{
    // The size must be settled before the move, because centring uses the dialog's own rectangle.
    // For an 800 x 600 owner at (100, 100) and a 400 x 300 dialog, the centres (499, 399) and
    // (199, 149) place it at (300, 250).
    DimensionarJanela(this);
    if (QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr)
        move(dono->geometry().center() - rect().center());
    QDialog::showEvent(e);
}

EditorCadastro ComFormato(EditorCadastro e, const QString& formato)
{
    e.formato = formato;
    return e;
}

// Esc with a modifier is left to the caller. True means the key was consumed, even if the close
// question then kept the window open.
bool EscComoFechar(QWidget* janela, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier)
        return false;
    e->accept();
    janela->close();
    return true;
}

void TFrm_Cadastro_Model::keyPressEvent(QKeyEvent* e)
{
    if (!EscComoFechar(this, e))
        QDialog::keyPressEvent(e);
}

// Returns a reference to one shared flag, so a caller switches the mode for the whole program by
// assigning to the result.
bool& ExibirModal()
{
    static bool modal = true;
    return modal;
}

// Modal showing blocks and returns the dialog's result. Otherwise it returns at once with 0, the
// same number as a rejected dialog, so the result says nothing about the user's choice in that
// mode.
int Exibir(QDialog* d)
{
    if (ExibirModal())
        return d->exec();
    d->show();
    return 0;
}

void ExibirELiberar(std::unique_ptr<QDialog> d)
{
    Exibir(d.get());
    // After a modal run the unique_ptr frees the dialog on leaving. A dialog still open must
    // outlive this call, so ownership is released and closing it deletes it.
    if (!ExibirModal())
        d.release()->setAttribute(Qt::WA_DeleteOnClose);
}

QString MensagemCamposObrigatorios(const QString& labels)
{
    return QStringLiteral("Campos (") + labels + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

void AvisarCamposObrigatorios(const QString& labels)
{
    Dialogs::instance().message(QStringLiteral("Atenção"), MensagemCamposObrigatorios(labels),
                                Icon::Warning, BtnOk);
}

// Works by taking the focus away, which is the moment a box passes on its text. A null window, or
// one with no focused child, is left alone.
void EntregarEdicao(QWidget* janela)
{
    if (QWidget* f = janela ? janela->focusWidget() : nullptr)
        f->clearFocus();
}

int PerguntarSalvarAntesDeSair()
{
    return Dialogs::instance().message(
        QStringLiteral("Confirmação"),
        QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\rDeseja salvar os "
                       "registros antes de sair?"),
        Icon::Information, BtnYes | BtnNo | BtnCancel);
}

// The result of salvar is passed on, so a save that fails validation or writing keeps the window
// open. An answer other than Yes or No changes nothing and also keeps it open.
bool PerguntarAoFechar(const std::function<bool()>& salvar, const std::function<void()>& descartar)
{
    const int r = PerguntarSalvarAntesDeSair();
    if (r == BtnYes)
        return salvar();
    if (r == BtnNo) {
        descartar();
        return true;
    }
    return false;
}

bool PerguntarAoFechar(const RetratoJanela& retrato, const std::function<bool()>& salvar,
                       const std::function<void()>& descartar)
{
    // descartar runs even when nothing was typed: a row opened by append or edit is still pending
    // and would stay so after the window is gone.
    if (!retrato.alterado()) {
        descartar();
        return true;
    }
    return PerguntarAoFechar(salvar, descartar);
}

// Stores one value per field, in field order. Calculated fields get an empty placeholder, so that
// with three fields and the second calculated, valores_[2] still belongs to field 2.
void RetratoRegistro::tirar(const db::DataSet& ds)
{
    valores_.clear();
    for (int i = 0; i < ds.fieldCount(); ++i)
        valores_ << (ds.fieldAt(i).calculated() ? QVariant() : ds.fieldAt(i).value());
}

bool RetratoRegistro::alterado(const db::DataSet& ds) const
{
    if (valores_.isEmpty() || !ds.editing())
        return false;
    // A different number of fields means the stored positions no longer match, so the row counts
    // as changed rather than being compared wrongly.
    if (valores_.size() != ds.fieldCount())
        return true;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const db::Field& f = ds.fieldAt(i);
        if (f.calculated())
            continue;
        const QVariant v = f.value();
        const QVariant& antes = valores_[i];
        const bool vazio = v.isNull() || v.toString().isEmpty();
        const bool vazioAntes = antes.isNull() || antes.toString().isEmpty();
        // Null and empty text are treated as the same. A field that was null and now holds "" is
        // unchanged, null to "abc" is a change, and two filled values are compared directly.
        if (vazio != vazioAntes || (!vazio && v != antes))
            return true;
    }
    return false;
}

namespace {

// What a user can change in a box, a tick, a list or a grid; nothing for other widgets.
QVariant valorDaCaixa(const QWidget* w)
{
    // The tests go by Qt base class, so the bound controls derived from these classes are covered
    // too. An invalid result tells the snapshot to skip the widget.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    // A plain push button has no state to keep; tick boxes and other checkable buttons give their
    // checked state.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
    // QHeaderView is itself an item view, so this test has to come before the general one below.
    if (qobject_cast<const QHeaderView*>(w))
        return {};   // a grid's titles: its rows count once, through the grid
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        // The rows a grid lists (items added or removed through the window's own dialogs).
        const QAbstractItemModel* m = v->model();
        if (!m)
            return {};
        QStringList celulas;
        const QModelIndex raiz = v->rootIndex();
        for (int r = 0; r < m->rowCount(raiz); ++r)
            for (int c = 0; c < m->columnCount(raiz); ++c)
                celulas << m->index(r, c, raiz).data().toString();
        // The row count in front separates cases the joined cells cannot: an empty one-column grid
        // gives "0" and one blank row gives "1", though both have no cell text. Only rows directly
        // under the root index are read.
        return QString::number(m->rowCount(raiz)) + QLatin1Char('\n') + celulas.join(QLatin1Char('\t'));
    }
    return {};
}

} // namespace

// Being a child of the window keeps janela_ valid for this object's whole life. The event filter
// is what triggers each snapshot.
RetratoJanela::RetratoJanela(QWidget* janela) : QObject(janela), janela_(janela)
{
    janela->installEventFilter(this);
}

// The two lists grow together, since tirar and alterado pair them by index. A row added while the
// window is already shown counts as unchanged until the next showing.
void RetratoJanela::incluir(db::DataSet* registro)
{
    registros_ << registro;
    retratos_ << RetratoRegistro();
}

bool RetratoJanela::eventFilter(QObject* o, QEvent* e)
{
    // Sent once the window's own show handler has run.
    if (o == janela_ && e->type() == QEvent::ShowToParent)
        tirar();
    return false;
}

void RetratoJanela::tirar()
{
    for (int i = 0; i < registros_.size(); ++i) {
        // The old values are dropped first, so a dataset destroyed since the last showing leaves
        // nothing behind. The QPointer reads as null in that case.
        retratos_[i].esquecer();
        if (registros_[i])
            retratos_[i].tirar(*registros_[i]);
    }
    caixas_.clear();
    for (QWidget* w : janela_->findChildren<QWidget*>()) {
        // The window's own dialogs (an item editor) keep their own.
        if (w->window() != janela_)
            continue;
        const QVariant v = valorDaCaixa(w);
        if (v.isValid())
            caixas_.append({w, v});
    }
    tirado_ = true;
}

bool RetratoJanela::alterado() const
{
    // Without a snapshot there is nothing to compare, so the answer is the cautious one and the
    // question gets asked.
    if (!tirado_)
        return true;
    for (int i = 0; i < registros_.size(); ++i)
        if (registros_[i] && retratos_[i].alterado(*registros_[i]))
            return true;
    // Boxes deleted since the showing are skipped, and boxes created since then are not in the
    // list. Text not yet handed to the record is noticed here, because the widget itself is read.
    for (const auto& [w, antes] : caixas_)
        if (w && valorDaCaixa(w) != antes)
            return true;
    return false;
}

bool ConfirmarExclusao()
{
    return Dialogs::instance().message(QStringLiteral("Confirmação de Exclusão"),
                                       QStringLiteral("Você tem certeza que deseja excluir?"),
                                       Icon::Information, BtnYes | BtnNo) == BtnYes;
}

namespace {
// Builds the shown texts and the stored keys as parallel lists, one entry per look-up row. A
// look-up that is not active binds the control with both lists empty.
void preencherLookup(DBComboBox* c, db::DataSet* ds, const EditorCadastro& d)
{
    QStringList itens, valores;
    if (d.lookup && d.lookup->active())
        for (int i = 0; i < d.lookup->recordCount(); ++i) {
            itens << d.lookup->valueAt(i, d.lookupTexto).toString();
            valores << d.lookup->valueAt(i, d.lookupChave).toString();
        }
    c->bind(ds, d.campo, itens, valores);
}
} // namespace

// Builds the controls in declaration order and appends one editor per definition, so editores_[i]
// always belongs to defs_[i]. The order also matters for editors placed beside the one before
// them.
CadastroDialogo::CadastroDialogo(db::DataSet* ds, const QString& caption,
                                 const QList<EditorCadastro>& editores, QWidget* parent,
                                 const QString& nomeSalvar, const QString& nomeCancelar)
    : TFrm_Cadastro_Model(parent), ds_(ds), defs_(editores)
{
    setWindowTitle(caption);
    form_ = new QFormLayout;
    corpo->addLayout(form_);
    for (const EditorCadastro& d : defs_) {
        QWidget* w = nullptr;
        switch (d.tipo) {
        case EditorCadastro::Tipo::Texto: {
            auto* e = new DBEdit(this);
            e->bind(ds, d.campo);
            if (d.tamanhoMaximo > 0)
                e->setMaxLength(d.tamanhoMaximo);
            w = e;
            break;
        }
        case EditorCadastro::Tipo::Memo: {
            auto* m = new DBMemo(this);
            m->bind(ds, d.campo);
            w = m;
            break;
        }
        case EditorCadastro::Tipo::Caixa: {
            auto* c = new DBCheckBox(d.rotulo, this);
            c->bind(ds, d.campo, d.marcado, d.desmarcado);
            w = c;
            break;
        }
        case EditorCadastro::Tipo::Lista: {
            auto* c = new DBComboBox(this);
            if (d.lookup)
                preencherLookup(c, ds, d);
            else
                c->bind(ds, d.campo, d.itens, d.valores);
            w = c;
            break;
        }
        }
        w->setObjectName(d.nomeObjeto.isEmpty() ? d.campo : d.nomeObjeto);
        QFormLayout* f = formDaAba(d.aba);
        // A tick box shows its caption itself, so its row gets no label.
        if (d.tipo == EditorCadastro::Tipo::Caixa) {
            f->addRow(QString(), w);
        } else {
            auto* l = new QLabel(d.rotulo);
            l->setBuddy(w);
            f->addRow(l, w);
            if (!d.visivel)
                l->hide();
        }
        // Joins the last two rows of this page's form, so the previous editor must be on the same
        // page. Declaring A, then B and C with aoLado, first gives (A B) and then ((A B) C). The
        // first editor of a page stays on its own row.
        if (d.aoLado)
            JuntarLinhas(f, 2);
        if (!d.visivel)
            w->hide();
        editores_ << w;
    }
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), nomeSalvar);
    Btn_Cancel = addBotao(QStringLiteral("Cancelar"), nomeCancelar);
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    // Closing asks first only when something was typed since the dialog was shown.
    RetratoJanela& r = retrato();
    // Without a dataset the snapshot holds only the window's boxes.
    if (ds)
        r.incluir(ds);
}

// Finds or creates the form of a page. Forms are stored under the full path, so the same inner
// name under two outer pages gives two separate forms.
QFormLayout* CadastroDialogo::formDaAba(const QString& aba)
{
    if (aba.isEmpty())
        return form_;
    if (QFormLayout* f = forms_.value(aba))
        return f;
    if (!paginas_) {
        paginas_ = new QTabWidget(this);
        paginas_->setObjectName(QStringLiteral("PGC_Conta"));
        // Index 0 puts the page control above form_, which holds the editors declared without a
        // page.
        corpo->insertWidget(0, paginas_);
    }
    const int barra = aba.indexOf(QLatin1Char('/'));
    QTabWidget* dono = paginas_;
    QString nome = aba;
    // For "Conta/Fiscal" the slash is at 5, giving outer page "Conta" and inner page "Fiscal". The
    // inner page control is made once per outer name and reused. A slash in first position does
    // not split the name.
    if (barra > 0) {
        const QString externa = aba.left(barra);
        nome = aba.mid(barra + 1);
        dono = internas_.value(externa);
        if (!dono) {
            dono = new QTabWidget;
            internas_.insert(externa, dono);
            auto* pagina = new QWidget;
            (new QVBoxLayout(pagina))->addWidget(dono);
            paginas_->addTab(pagina, externa);
        }
    }
    auto* pagina = new QWidget;
    auto* f = new QFormLayout(pagina);
    dono->addTab(pagina, nome);
    forms_.insert(aba, f);
    return f;
}

void CadastroDialogo::Preparar()
{
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].lookup)
            if (auto* c = qobject_cast<DBComboBox*>(editores_[i])) {
                // The list is about to be bound a second time, so the dataset's existing
                // connections to it are cut first to keep them from piling up.
                disconnect(ds_, nullptr, c, nullptr);
                preencherLookup(c, ds_, defs_[i]);
            }
    // Runs before the focus is chosen, so editors the hook disables or makes read-only are passed
    // over below.
    if (aoPreparar)
        aoPreparar(*this);
    // The dialog opens with its first field to type in focused (on its page), whatever widget
    // comes first in the tab order.
    for (QWidget* w : editores_) {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!w || !w->isEnabled() || (e && e->isReadOnly()) || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (paginas_)
            for (int p = 0; p < paginas_->count(); ++p)
                if (paginas_->widget(p)->isAncestorOf(w))
                    paginas_->setCurrentIndex(p);
        w->setFocus(Qt::OtherFocusReason);
        break;
    }
}

// Gives the first editor declared for the field, or null when there is none; textoEditor turns
// that null into an empty text.
QWidget* CadastroDialogo::editor(const QString& campo) const
{
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].campo == campo)
            return editores_[i];
    return nullptr;
}

QString CadastroDialogo::textoEditor(const QString& campo) const
{
    QWidget* w = editor(campo);
    if (auto* e = qobject_cast<DBEdit*>(w))
        return e->text().trimmed();
    if (auto* m = qobject_cast<DBMemo*>(w))
        return m->toPlainText().trimmed();
    // "S" here only means "not empty", whatever value the box stores when ticked. A required tick
    // box therefore has to be ticked.
    if (auto* c = qobject_cast<DBCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("S") : QString();
    if (auto* c = qobject_cast<DBComboBox*>(w))
        return c->currentText();
    return {};
}

// Missing fields are gathered into one warning, while formats are checked afterwards and stop at
// the first bad value. Nothing is written to the dataset here.
bool CadastroDialogo::Validar()
{
    QString rotulos;
    for (const EditorCadastro& d : defs_)
        if (!d.rotuloObrigatorio.isEmpty() && textoEditor(d.campo).isEmpty())
            rotulos += d.rotuloObrigatorio;
    if (validacaoExtra)
        rotulos += validacaoExtra(*this);
    if (!rotulos.isEmpty()) {
        AvisarCamposObrigatorios(rotulos);
        return false;
    }
    for (int i = 0; i < defs_.size(); ++i) {
        const EditorCadastro& d = defs_[i];
        const QString t = textoEditor(d.campo).trimmed();
        // Empty text passes, since being required is a separate rule. Anchoring makes the pattern
        // cover the whole text: \d{4} accepts "1234" and refuses "12345", where an unanchored
        // match would accept both.
        if (d.formato.isEmpty() || t.isEmpty() ||
            QRegularExpression(QRegularExpression::anchoredPattern(d.formato)).match(t).hasMatch())
            continue;
        Dialogs::instance().warning(QStringLiteral("O valor  ") + t + QStringLiteral(" não é válido."));
        if (QWidget* w = editores_.value(i)) {
            // The page holding the editor is brought forward first, so that the focus lands on a
            // control the user can see.
            if (paginas_)
                for (int p = 0; p < paginas_->count(); ++p)
                    if (paginas_->widget(p)->isAncestorOf(w))
                        paginas_->setCurrentIndex(p);
            w->setFocus();
        }
        return false;
    }
    return true;
}

// When pendente is set it decides alone, and the dataset's state is not consulted.
bool CadastroDialogo::temPendencia() const
{
    if (pendente)
        return pendente();
    return ds_ && ds_->editing();
}

// Reports failure only by throwing, so it is called through salvarValidado, which catches. A
// salvar hook replaces everything below it.
void CadastroDialogo::gravar()
{
    if (salvar) {
        salvar();
        return;
    }
    bool aceitos = true;
    for (QWidget* w : editores_) {
        // A box the user never touched leaves its field as it is.
        if (auto* e = qobject_cast<DBEdit*>(w))
            aceitos = e->updateRecord() && aceitos;
        else if (auto* m = qobject_cast<DBMemo*>(w))
            m->updateRecord();
    }
    // A refused date or number was already reported; the dialog stays open for the correction.
    if (!aceitos)
        throw SilentAbort();
    // One unit of work: run again after a deadlock or cluster conflict, the row put back first.
    if (ds_->editing())
        zel::db::runUnit(ds_->connection(), [this] { ds_->post(); });
}

void CadastroDialogo::mostrarErro(const std::exception& e)
{
    if (tratarErro)
        tratarErro(e);
    else
        Dialogs::instance().error(QString::fromUtf8(e.what()));
}

// close() leads to closeEvent and its pending test. After a successful post the dataset is no
// longer editing, so no question follows; a custom pendente must likewise answer false by then. A
// dialog that is not visible is left alone.
void CadastroDialogo::fechar()
{
    if (isVisible())
        close();
}

bool CadastroDialogo::salvarValidado()
{
    if (!Validar())
        return false;
    try {
        gravar();
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        mostrarErro(e);
        return false;
    }
    return true;
}

void CadastroDialogo::Btn_SalvarClick()
{
    if (salvarValidado())
        fechar();
}

// Calling it again does no harm on the default path: once cancelled, the dataset is no longer
// editing.
void CadastroDialogo::descartarPendencia()
{
    if (descartar)
        descartar();
    else if (ds_ && ds_->editing())
        ds_->cancel();
}

// Discarding comes first so that the close check finds nothing pending and the user is not asked
// about a change just cancelled.
void CadastroDialogo::Btn_CancelClick()
{
    descartarPendencia();
    fechar();
}

// With a change pending there are three ways out: an unchanged window discards silently, Yes needs
// a successful save, and No discards. Only Cancel or a failed save gives false.
bool CadastroDialogo::FormCloseQuery()
{
    if (!temPendencia())
        return true;
    // Nothing typed since the dialog was shown ("Novo" and the close button): nothing to ask.
    return PerguntarAoFechar(retrato(), [this] { return salvarValidado(); }, [this] { descartarPendencia(); });
}

// Ignoring the event is what keeps the dialog on screen.
void CadastroDialogo::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

} // namespace zel::ui
