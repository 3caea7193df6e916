/*
 * Builds the record page that the SPED screens put in their tabs: a text-only tool bar over a grid
 * bound to a dataset, with the three buttons returned so that the caller connects them. It also
 * supplies the wrapping grid header, the audit columns that callers append to their own, and the
 * replaceable function through which editors are shown. Nothing here handles a click or touches a
 * row.
 */
#include "sped/forms/frm_apuracao_comum.h"

#include "platform/text/texto.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QAction>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zel::sped::telas {

namespace {

QToolButton* botao(QWidget* pagina, QToolBar* barra, const QString& texto, const QString& dica, Qt::Key tecla,
                   const QString& nome)
{
    auto* a = new QAction(texto, pagina);
    a->setToolTip(dica);
    a->setShortcut(QKeySequence(tecla));
    // With this context the key acts only while the page or one of its children has focus, so
    // several pages can each own F2, F3 and F6 without the shortcuts becoming ambiguous. It
    // depends on the action being added to the page as well as to the bar.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    pagina->addAction(a);
    barra->addAction(a);
    // The tool bar creates the button itself when the action is added, so it has to be fetched
    // afterwards to be named and returned.
    auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a));
    b->setObjectName(nome);
    return b;
}

class Cabecalho : public QHeaderView {
public:
    explicit Cabecalho(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QString texto = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        QFont f = font();
        // Measures in bold, so a title painted bold still fits.
        f.setBold(true);
        const QFontMetrics fm(f);
        // The height follows from the current width: a 60 pixel section wraps its title in 52, and
        // a 20 pixel one is treated as 40 and wraps in 32. The 8 pixels are added back in the
        // result.
        const int largura = std::max(sectionSize(logicalIndex), 40) - 8;
        const QRect r = fm.boundingRect(QRect(0, 0, largura, 1000), Qt::AlignCenter | Qt::TextWordWrap, texto);
        return {largura + 8, r.height() + 10};
    }
};

} // namespace

QHeaderView* CabecalhoQuebrado(QWidget* parent)
{
    return new Cabecalho(parent);
}

PaginaRegistros CriarPaginaRegistros(QWidget* pai, const QString& Nome, zel::db::DataSet* ds,
                                     const QList<zel::ui::GridColumn>& colunas)
{
    PaginaRegistros p;
    p.pagina = new QWidget(pai);
    p.pagina->setObjectName(QStringLiteral("ts") + Nome);
    auto* l = new QVBoxLayout(p.pagina);
    l->setContentsMargins(4, 4, 4, 4);
    auto* barra = new QToolBar(p.pagina);
    barra->setObjectName(QStringLiteral("tlb") + Nome);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    p.btnNovo = botao(p.pagina, barra, QStringLiteral("Novo"), QStringLiteral("Novo Registro - F2"), Qt::Key_F2,
                      QStringLiteral("btnNovo") + Nome);
    p.btnExcluir = botao(p.pagina, barra, QStringLiteral("Excluir"), QStringLiteral("Excluir Registro - F6"),
                         Qt::Key_F6, QStringLiteral("btnExcluir") + Nome);
    p.btnEditar = botao(p.pagina, barra, QStringLiteral("Editar"), QStringLiteral("Editar Registro - F3"),
                        Qt::Key_F3, QStringLiteral("btnEditar") + Nome);
    l->addWidget(barra);
    p.grid = new zel::ui::DBGrid(p.pagina);
    p.grid->setObjectName(QStringLiteral("grd") + Nome);
    // Installed before bind, because replacing the header later would discard whatever had been
    // set on the old one.
    p.grid->setHorizontalHeader(CabecalhoQuebrado(p.grid));
    p.grid->bind(ds, colunas);
    p.grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    l->addWidget(p.grid, 1);
    return p;
}

QString TextoMoeda(double v)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("R$ ") + zel::texto::TextoNumero(v, 2, br);
}

QList<zel::ui::GridColumn> ColunasAuditoria(const QString& Prefixo)
{
    return {{Prefixo + QStringLiteral("CRIADO_POR"), QStringLiteral("Criado Por"), 100},
            {Prefixo + QStringLiteral("CRIADO_EM"), QStringLiteral("Criado Em"), 120},
            {Prefixo + QStringLiteral("ALTERADO_POR"), QStringLiteral("Alterado Por"), 100},
            {Prefixo + QStringLiteral("ALTERADO_EM"), QStringLiteral("Alterado Em"), 120}};
}

// Returns a reference to the one stored function, so assigning to it changes how editors open for
// every caller from then on.
std::function<void(QDialog*)>& ExibirEditorApuracao()
{
    static std::function<void(QDialog*)> f = [](QDialog* d) { zel::ui::Exibir(d); };
    return f;
}

} // namespace zel::sped::telas
