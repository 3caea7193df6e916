/*
 * Gives the older sales dialogs their common behaviour and prints their lists. Shortcuts set up in
 * the constructor call virtual commands, so a screen only overrides those it offers, while field
 * checks hang on widgets through aoSair and stay silent as long as the shared flag ocupado is on.
 * Exceptions thrown by a shortcut command or a leave check end in an error box. Showing and
 * closing the window lead to AoAbrir and AoFechar. For lists, RelatorioListaLegado turns rows into
 * a document and MostrarRelatorioLegado sends it to an installed output, the preview or the
 * printer.
 */
#include "commercial/legacy/forms/legado_base.h"

#include "app/config/forms/ao_sair.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/documento.h"
#include "platform/report/forms/impressao.h"
#include "platform/report/relatorio.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/enter_as_tab.h"

#include <QBoxLayout>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>

namespace zel::comercial::legado {

namespace {
// Calls fn_ on FocusIn and then lets the event go on, so the widget still takes the focus
// normally. Unlike the leave checks, it does not look at ocupado.
class FiltroEntrada : public QObject {
public:
    // The watched widget is passed as dono, so the filter is deleted together with it.
    FiltroEntrada(QObject* dono, std::function<void()> fn) : QObject(dono), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            fn_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fn_;
};

class FiltroPonto : public QObject {
public:
    using QObject::QObject;
    // Compares the text of the key, not its code, so the main keyboard and the numeric pad are
    // treated alike. insert() replaces the selection and respects the validator, as typing would;
    // returning true swallows the key, otherwise the "." would be typed after the comma.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->text() == QLatin1String(".")) {
                if (auto* le = qobject_cast<QLineEdit*>(o))
                    le->insert(QStringLiteral(","));
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};
} // namespace

TLegadoBase::TLegadoBase(const QString& nome, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(caption);
    auto tecla = [this](const QKeySequence& k, std::function<void()> fn) {
        auto* s = new QShortcut(k, this);
        // Qt does not support exceptions leaving a slot, so they stop here. The command is looked
        // up when the key is pressed, which is why the overrides of a derived screen run although
        // the connection is made in the base constructor.
        connect(s, &QShortcut::activated, this, [fn] {
            try {
                fn();
            } catch (const std::exception& e) {
                zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            }
        });
    };
    tecla(QKeySequence(Qt::Key_F9), [this] { Novo(); });
    tecla(QKeySequence(Qt::Key_F6), [this] { Excluir(); });
    tecla(QKeySequence(Qt::Key_F4), [this] { Pesquisar(); });
    tecla(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Imprimir(); });
    // Goes through close() so that closeEvent, and with it AoFechar, runs.
    tecla(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { close(); });
}

void TLegadoBase::Consistencia(const QString& texto, QWidget* foco)
{
    zel::ui::Dialogs::instance().message(QStringLiteral("Consistência"), texto, zel::ui::Icon::Error, zel::ui::BtnOk);
    if (foco)
        foco->setFocus();
}

bool TLegadoBase::Confirmacao(const QString& texto)
{
    return zel::ui::Dialogs::instance().confirm(texto, QStringLiteral("Confirmação")) == zel::ui::BtnYes;
}

void TLegadoBase::CarimbarDatas(zel::db::DataSet& ds)
{
    // The choice depends on the state at the moment of the call: stamp while the row is still
    // being inserted, because in another state the date goes to DATA_ALT.
    ds.setValue(ds.state() == zel::db::DataSet::State::Insert ? QStringLiteral("DATA_CAD") : QStringLiteral("DATA_ALT"),
                QDate::currentDate());
}

bool TLegadoBase::GravarControles()
{
    bool ok = true;
    // updateRecord() stands before "&& ok" so that every box being edited is written even after an
    // earlier one failed; the other way round, the first refusal would skip the rest.
    for (zel::ui::DBEdit* e : findChildren<zel::ui::DBEdit*>())
        if (e->dataSet() && e->dataSet()->editing())
            ok = e->updateRecord() && ok;
    for (zel::ui::DBComboBox* c : findChildren<zel::ui::DBComboBox*>())
        c->updateRecord();
    for (zel::ui::DBCheckBox* c : findChildren<zel::ui::DBCheckBox*>())
        c->updateRecord();
    return ok;
}

void TLegadoBase::aoSair(QWidget* w, std::function<void()> fn)
{
    // ocupado is read when the field is left, not when the check is installed, so a command can
    // silence the checks just by switching it on while it moves the focus.
    AoSair(w, [this, fn = std::move(fn)] {
        if (ocupado)
            return;
        try {
            fn();
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
}

void TLegadoBase::aoEntrar(QWidget* w, std::function<void()> fn) { w->installEventFilter(new FiltroEntrada(w, std::move(fn))); }

void TLegadoBase::pontoDecimal(QLineEdit* e) { e->installEventFilter(new FiltroPonto(e)); }

QPushButton* TLegadoBase::botao(const QString& caption, const QString& nome, QBoxLayout* onde)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(nome);
    // Push buttons in a QDialog are auto-default, and Enter would press one; here Enter has to
    // move to the next control.
    b->setAutoDefault(false);
    if (onde)
        onde->addWidget(b);
    return b;
}

QLineEdit* TLegadoBase::CaixaNumero(QWidget* pai, const QString& nome, int digitos, int largura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(digitos);
    // Builds the largest number with that many digits: 4 gives 9, 99, 999, 9999. It is held in an
    // int, so digitos must not go above 9.
    int maior = 0;
    for (int i = 0; i < digitos; ++i)
        maior = maior * 10 + 9;
    e->setValidator(new QIntValidator(0, maior, e));
    e->setMaximumWidth(largura);
    return e;
}

void TLegadoBase::showEvent(QShowEvent* e)
{
    // Done on the first show rather than in the constructor, when the derived screen has not yet
    // created its controls. The flag keeps later shows from installing it twice.
    if (!enterInstalado_) {
        enterInstalado_ = true;
        zel::ui::EnterAsTab::install(this);
    }
    QDialog::showEvent(e);
    if (!e->spontaneous())
        AoAbrir();
}

void TLegadoBase::closeEvent(QCloseEvent* e)
{
    // The earlier value is put back instead of false, so closing from inside a command that had
    // set ocupado leaves it set.
    const bool antes = ocupado;
    ocupado = true;
    AoFechar();
    ocupado = antes;
    QDialog::closeEvent(e);
}

zel::report::Documento RelatorioListaLegado(const QString& titulo, const QList<ColunaLista>& colunas,
                                             const QList<QVariantMap>& linhas, const QString& rodape)
{
    using namespace zel::report;
    Relatorio r;
    r.info.titulo = titulo;
    Fonte negrito;
    negrito.negrito = true;
    Fonte grande = negrito;
    grande.pontos = 13;
    const QString empresa = zel::db::Query::scalar(QStringLiteral("SELECT razao FROM empresa ORDER BY id LIMIT 1")).toString();
    Banda& c = r.cabecalhoPagina(24);
    c.rotulo(0, 0, 140, 7, empresa, grande);
    c.rotulo(140, 0, 50, 5, QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), Fonte(),
             Alinhamento::Direita);
    c.sistema(140, 6, 50, 5, QStringLiteral("Página: {pagina}"), Fonte(), Alinhamento::Direita);
    c.rotulo(0, 12, 190, 7, titulo, grande, Alinhamento::Centro);
    c.linha(0, 22, 190, 22);
    Banda& h = r.cabecalhoColunas(8);
    Banda& d = r.detalhe(5.5);
    double x = 0;
    // Columns are laid side by side from the left, each 2 mm narrower than its width to leave a
    // gap: widths 20 and 100 give boxes at 0 (18 wide) and 20 (98 wide). The rules are 190 wide,
    // and the widths are not checked against that. Titles take the alignment of their values.
    for (const ColunaLista& col : colunas) {
        const Alinhamento a = col.casas >= 0 ? Alinhamento::Direita : Alinhamento::Esquerda;
        h.rotulo(x, 1, col.largura - 2, 5, col.titulo, negrito, a);
        Elemento& e = d.campo(x, 0, col.largura - 2, 5, col.campo);
        e.casasDecimais = col.casas;
        e.alinhamento = a;
        x += col.largura;
    }
    h.linha(0, 7, 190, 7);
    r.registros(linhas);
    Banda& s = r.resumo(10);
    s.linha(0, 1, 190, 1);
    s.rotulo(0, 3, 190, 5, rodape + QLatin1Char(' ') + QString::number(linhas.size()), negrito);
    return renderiza(r);
}

std::function<void(const zel::report::Documento&)>& SaidaRelatorioLegado()
{
    // One function shared by the whole program and returned by reference, so assigning to the
    // result changes where later prints go. While it is empty, the normal routes apply.
    static std::function<void(const zel::report::Documento&)> f;
    return f;
}

void MostrarRelatorioLegado(const zel::report::Documento& doc, bool impressora, QWidget* pai)
{
    // The installed output comes before the printer choice, so no dialog or preview opens.
    if (SaidaRelatorioLegado()) {
        SaidaRelatorioLegado()(doc);
        return;
    }
    if (!impressora) {
        zel::report::visualiza(doc, pai);
        return;
    }
    QPrinter printer;
    QPrintDialog pd(&printer, pai);
    // Limits the page range the user can pick to the pages the document has.
    pd.setMinMax(1, int(doc.paginas.size()));
    if (pd.exec() == QDialog::Accepted) {
        zel::report::OpcoesImpressao o;
        o.impressora = printer.printerName();
        o.copias = printer.copyCount();
        o.primeiraPagina = printer.fromPage();
        o.ultimaPagina = printer.toPage();
        zel::report::imprime(doc, o);
    }
}

} // namespace zel::comercial::legado
