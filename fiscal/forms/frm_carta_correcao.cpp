#include "fiscal/forms/frm_carta_correcao.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal/identificacao_nota.h"
#include "nfe_model/textos_evento.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/janela_na_tela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using zel::db::DataSet;
using zel::fiscal::telas::CampoNF;
using zel::fiscal::telas::DBRadioGroup;
using zel::fiscal::telas::Seguro;

namespace {

QList<zel::ui::GridColumn> colunasCartas(bool comSequencia)
{
    QList<zel::ui::GridColumn> c;
    if (comSequencia)
        c << zel::ui::GridColumn{QStringLiteral("NCC_SEQUENCIA"), QStringLiteral("Identificador"), 80};
    else
        c << zel::ui::GridColumn{QStringLiteral("NCC_ID"), QStringLiteral("Código"), 60};
    c << zel::ui::GridColumn{QStringLiteral("NCC_STATUS"), QStringLiteral("Status"), 70}
      << zel::ui::GridColumn{QStringLiteral("NCC_TEXTO"), QStringLiteral("Texto"), 320}
      << zel::ui::GridColumn{QStringLiteral("NCC_DATA"), QStringLiteral("Data"), 80}
      << zel::ui::GridColumn{QStringLiteral("NCC_PROTOCOLO"), QStringLiteral("Protocolo"), 120}
      << zel::ui::GridColumn{QStringLiteral("NCC_CRIADO_POR"), QStringLiteral("Criado Por"), 90}
      << zel::ui::GridColumn{QStringLiteral("NCC_CRIADO_EM"), QStringLiteral("Criado Em"), 120}
      << zel::ui::GridColumn{QStringLiteral("NCC_ALTERADO_POR"), QStringLiteral("Alterado Por"), 90}
      << zel::ui::GridColumn{QStringLiteral("NCC_ALTERADO_EM"), QStringLiteral("Alterado Em"), 120};
    return c;
}

// The note named above a letter or a list of letters.
QLabel* rotuloNota(QWidget* pai, const QString& nota)
{
    auto* l = new QLabel(nota, pai);
    l->setObjectName(QStringLiteral("lblNota"));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Number, series and the whole key: wrapped at the window's width, never wider than it.
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

namespace zel::fiscal {

const QString kAvisoCartaNotaNaoFechada =
    QStringLiteral("A Nota Fiscal deverá possuir \"Status\" \"Fechada\" para receber uma carta de correção.");

const QString kAvisoSemCartaAberta =
    QStringLiteral("Não há Carta de Correção aberta para esta Nota Fiscal. A carta é escrita na lista de Notas "
                   "Fiscais, pelo botão \"Carta de Correção\".");

bool CartaCorrecaoPermitida(int CodigoNota)
{
    if (DMPesquisaFiscal().GetNotaFiscalStatus(CodigoNota) == QLatin1String("F"))
        return true;
    zel::ui::Dialogs::instance().warning(kAvisoCartaNotaNaoFechada + QStringLiteral("\n") + IdentificacaoNota(CodigoNota));
    return false;
}

} // namespace zel::fiscal

// ------------------------------------------------------------------ edit dialog

TfrmManutencaoCartaCorrecao::TfrmManutencaoCartaCorrecao(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoCartaCorrecao"));
    setWindowTitle(QStringLiteral("Carta de Correção"));
    DataSet* ds = DMManutencaoFiscal().cdsCartaCorrecao;
    DsPrincipal = ds;
    auto* f = new QFormLayout(Panel2);
    lblNota = rotuloNota(Panel2, QString());
    f->addRow(lblNota);
    auto* linha = new QHBoxLayout;
    auto* codigo = CampoNF(Panel2, ds, QStringLiteral("NCC_ID"), QStringLiteral("edtCodigo"), true);
    codigo->setMaximumWidth(90);
    auto* seq = CampoNF(Panel2, ds, QStringLiteral("NCC_SEQUENCIA"), QStringLiteral("edtSequencia"));
    seq->setMaximumWidth(60);
    auto* data = CampoNF(Panel2, ds, QStringLiteral("NCC_DATA"), QStringLiteral("edtData"));
    data->setMaximumWidth(100);
    linha->addWidget(codigo);
    linha->addSpacing(12);
    linha->addWidget(new QLabel(QStringLiteral("Identificador"), Panel2));
    linha->addWidget(seq);
    linha->addSpacing(12);
    linha->addWidget(new QLabel(QStringLiteral("Data"), Panel2));
    linha->addWidget(data);
    linha->addStretch();
    f->addRow(QStringLiteral("Código"), linha);
    mmoTexto = new zel::ui::DBMemo(Panel2);
    mmoTexto->setObjectName(QStringLiteral("mmoTexto"));
    mmoTexto->bind(ds, QStringLiteral("NCC_TEXTO"));
    f->addRow(QStringLiteral("Texto"), mmoTexto);
    f->addRow(QStringLiteral("Protocolo"), CampoNF(Panel2, ds, QStringLiteral("NCC_PROTOCOLO"), QStringLiteral("edtProtocolo")));
    rgStatus = new DBRadioGroup(QStringLiteral(" Status: "), Panel2);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->bind(ds, QStringLiteral("NCC_STATUS"), {QStringLiteral("Aberta"), QStringLiteral("Enviada")},
                   {QStringLiteral("A"), QStringLiteral("E")}, 2);
    rgStatus->setSomenteLeitura(true);
    f->addRow(rgStatus);
    FCampoFocoInicial = QStringLiteral("NCC_TEXTO");
    resize(600, 420);
}

void TfrmManutencaoCartaCorrecao::AposExibir()
{
    lblNota->setText(zel::fiscal::IdentificacaoNota(DsPrincipal->value(QStringLiteral("NCC_NFE_ID")).toInt()));
    // Wide enough for the note on one line where the screen allows; narrower, it wraps.
    const int falta = lblNota->fontMetrics().horizontalAdvance(lblNota->text()) + 4 - lblNota->width();
    if (falta > 0 && lblNota->width() > 0) {
        const QRect tela = zel::ui::AreaDaTela()(this);
        const int largura = tela.isEmpty() ? width() + falta
                                           : std::min(width() + falta, tela.width() - zel::ui::MargensDaJanela(this).left() -
                                                                           zel::ui::MargensDaJanela(this).right());
        resize(std::max(largura, width()), height());
        zel::ui::CaberNaTela(this);
    }
}

void TfrmManutencaoCartaCorrecao::AntesSalvar()
{
    if (DsPrincipal->value(QStringLiteral("NCC_STATUS")).toString() == QLatin1String("E")) {
        zel::ui::Dialogs::instance().information(
            QStringLiteral("A Carta de Correção já foi enviada. Não poderá ser alterada."));
        throw zel::ui::SilentAbort();
    }
    if (!zel::fiscal::CartaCorrecaoPermitida(DsPrincipal->value(QStringLiteral("NCC_NFE_ID")).toInt()))
        throw zel::ui::SilentAbort();
    // The authority's bounds, told now rather than when the letter is sent.
    const QString recusa = vorq::RecusaCorrecao(DsPrincipal->value(QStringLiteral("NCC_TEXTO")).toString());
    if (!recusa.isEmpty()) {
        zel::ui::Dialogs::instance().warning(recusa);
        throw zel::ui::SilentAbort();
    }
}

// ------------------------------------------------------------------ letters of a note

std::function<bool(TfrmManutencaoCartaCorrecao&)>& TfrmGeracaoCartaCorrecao::ExibirEdicao()
{
    static std::function<bool(TfrmManutencaoCartaCorrecao&)> f = [](TfrmManutencaoCartaCorrecao& d) {
        return zel::ui::Exibir(&d) == QDialog::Accepted;
    };
    return f;
}

TfrmGeracaoCartaCorrecao::TfrmGeracaoCartaCorrecao(DataSet* cartas, int codigoNota, QWidget* parent)
    : QDialog(parent), cartas_(cartas), nota_(codigoNota)
{
    setObjectName(QStringLiteral("frmGeracaoCartaCorrecao"));
    setWindowTitle(QStringLiteral("Carta de Correção"));
    auto* l = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    btnNovo = new QPushButton(QStringLiteral("Novo"), this);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnEditar = new QPushButton(QStringLiteral("Editar"), this);
    btnEditar->setObjectName(QStringLiteral("btnEditar"));
    botoes->addWidget(btnNovo);
    botoes->addWidget(btnEditar);
    botoes->addSpacing(16);
    lblNota = rotuloNota(this, zel::fiscal::IdentificacaoNota(codigoNota));
    botoes->addWidget(lblNota, 1);
    l->addLayout(botoes);
    grdCartaCorrecao = new zel::ui::DBGrid(this);
    grdCartaCorrecao->setObjectName(QStringLiteral("grdCartaCorrecao"));
    grdCartaCorrecao->bind(cartas_, colunasCartas(true));
    l->addWidget(grdCartaCorrecao, 1);
    connect(btnNovo, &QPushButton::clicked, this, Seguro([this] { Novo(); }));
    connect(btnEditar, &QPushButton::clicked, this, Seguro([this] { Editar(); }));
    connect(grdCartaCorrecao, &QAbstractItemView::doubleClicked, this, Seguro([this] { Editar(); }));
    resize(900, 420);
    Atualizar();
}

void TfrmGeracaoCartaCorrecao::Atualizar()
{
    cartas_->close();
    cartas_->setParam(QStringLiteral("NCC_NFE_ID"), nota_);
    cartas_->open();
}

void TfrmGeracaoCartaCorrecao::Novo()
{
    // Checked before the letter is begun: nothing is stored for a note the authority has not
    // authorised.
    if (!zel::fiscal::CartaCorrecaoPermitida(nota_))
        return;
    auto& dm = DMManutencaoFiscal();
    DataSet* c = dm.cdsCartaCorrecao;
    c->close();
    c->setParam(QStringLiteral("NCC_ID"), -1);
    c->open();
    dm.CodigoNotaFiscalCartaCorrecao = nota_;
    c->append();
    TfrmManutencaoCartaCorrecao d(this);
    if (ExibirEdicao()(d))
        Atualizar();
}

void TfrmGeracaoCartaCorrecao::Editar()
{
    if (!cartas_->active() || cartas_->isEmpty())
        return;
    DataSet* c = DMManutencaoFiscal().cdsCartaCorrecao;
    c->close();
    c->setParam(QStringLiteral("NCC_ID"), cartas_->value(QStringLiteral("NCC_ID")));
    c->open();
    c->first();
    c->edit();
    TfrmManutencaoCartaCorrecao d(this);
    if (ExibirEdicao()(d))
        Atualizar();
}

// ------------------------------------------------------------------ picker

TfrmPesquisarCartaCorrecao::TfrmPesquisarCartaCorrecao(DataSet* abertas, QWidget* parent, const QString& nota)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPesquisarCartaCorrecao"));
    setWindowTitle(QStringLiteral("Pesquisar Carta de Correção"));
    auto* l = new QVBoxLayout(this);
    lblNota = rotuloNota(this, nota);
    lblNota->setVisible(!nota.isEmpty());
    l->addWidget(lblNota);
    auto* pgc = new QTabWidget(this);
    auto* pagina = new QWidget(pgc);
    auto* lp = new QVBoxLayout(pagina);
    grdCartaCorrecao = new zel::ui::DBGrid(pagina);
    grdCartaCorrecao->setObjectName(QStringLiteral("grdCartaCorrecao"));
    grdCartaCorrecao->bind(abertas, colunasCartas(false));
    lp->addWidget(grdCartaCorrecao);
    pgc->addTab(pagina, QStringLiteral("Manutenção"));
    l->addWidget(pgc, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, [this, abertas, nota] {
        if (abertas->active() && !abertas->isEmpty()) {
            accept();
            return;
        }
        zel::ui::Dialogs::instance().warning(zel::fiscal::kAvisoSemCartaAberta +
                                             (nota.isEmpty() ? QString() : QStringLiteral("\n") + nota));
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 380);
}

void TfrmPesquisarCartaCorrecao::btnOKClick()
{
    btnOK->click();
}
