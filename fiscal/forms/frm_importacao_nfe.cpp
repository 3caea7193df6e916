#include "fiscal/forms/frm_importacao_nfe.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/frm_cfop_correspondencia.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_participante_importacao.h"
#include "stock/forms/frm_categorias_update_produtos.h"
#include "stock/seletor_produto.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::fiscal::telas::Seguro;

TfrmNotaFiscalRelacionamento::TfrmNotaFiscalRelacionamento(DataSet* Lista, int CodigoParticipante, QWidget* parent)
    : QDialog(parent), lista_(Lista), participante_(CodigoParticipante)
{
    setObjectName(QStringLiteral("frmNotaFiscalRelacionamento"));
    setWindowTitle(QStringLiteral("Nota Fiscal - Relacionamento"));
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    btnSelecionarProduto = new QPushButton(QStringLiteral("Selecionar Produto"), this);
    btnSelecionarProduto->setObjectName(QStringLiteral("btnSelecionarProduto"));
    barra->addWidget(btnSelecionarProduto);
    btnNovoProduto = new QPushButton(QStringLiteral("Novo Produto"), this);
    btnNovoProduto->setObjectName(QStringLiteral("btnNovoProduto"));
    barra->addWidget(btnNovoProduto);
    barra->addStretch();
    raiz->addLayout(barra);

    grdItens = new zel::ui::DBGrid(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    QList<zel::ui::GridColumn> colunas;
    const std::pair<const char*, int> campos[] = {{"Item", 45},          {"CProd", 110},        {"XProd", 240},
                                                  {"UCom", 90},          {"QCom", 90},          {"CodigoProduto", 70},
                                                  {"CodigoInternoProduto", 115}, {"Nome", 220}, {"Unidade", 70},
                                                  {"FatorConversao", 125}};
    for (const auto& [campo, largura] : campos) {
        const QString c = QLatin1String(campo);
        colunas.append({c, Lista->field(c).displayLabel(), largura, c == QLatin1String("QCom") ? 4 : 2});
    }
    grdItens->bind(Lista, colunas);
    raiz->addWidget(grdItens, 1);

    auto* fator = new QHBoxLayout;
    fator->addWidget(new QLabel(QStringLiteral("Fator Conversão"), this));
    edtFatorConversao = new zel::ui::DBEdit(this);
    edtFatorConversao->setObjectName(QStringLiteral("edtFatorConversao"));
    edtFatorConversao->bind(Lista, QStringLiteral("FatorConversao"));
    fator->addWidget(edtFatorConversao);
    fator->addStretch();
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    fator->addWidget(btnGravar);
    fator->addWidget(btnCancelar);
    raiz->addLayout(fator);
    resize(1100, 460);

    connect(btnSelecionarProduto, &QPushButton::clicked, this, Seguro([this] { SelecionarProduto(); }));
    connect(btnNovoProduto, &QPushButton::clicked, this, Seguro([this] { NovoProduto(); }));
    connect(btnGravar, &QPushButton::clicked, this, Seguro([this] { Gravar(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNotaFiscalRelacionamento::SelecionarProduto()
{
    if (lista_->isEmpty())
        return;
    const TFiltro f = estoque::seletor::EscolherProduto();
    if (!f.F_retorno)
        return;
    ligarProduto(f.F_id.toInt(), false);
}

void TfrmNotaFiscalRelacionamento::ligarProduto(int id, bool unidadeDoDocumento)
{
    zel::db::Query q(QStringLiteral("SELECT id, codigo, nome, uni_medida FROM materia_prima WHERE id = :ID"));
    q.bind(QStringLiteral("ID"), id);
    q.exec();
    if (!q.next())
        return;
    if (!lista_->editing())
        lista_->edit();
    lista_->setValue(QStringLiteral("CodigoProduto"), q.value(0));
    lista_->setValue(QStringLiteral("CodigoInternoProduto"), q.value(1));
    lista_->setValue(QStringLiteral("Nome"), q.value(2));
    lista_->setValue(QStringLiteral("Unidade"),
                     unidadeDoDocumento ? lista_->value(QStringLiteral("UCom")) : q.value(3));
    lista_->post();
}

std::function<int(const std::function<void(DataSet&)>&)>& TfrmNotaFiscalRelacionamento::CadastroNovoProduto()
{
    static std::function<int(const std::function<void(DataSet&)>&)> cadastro =
        [](const std::function<void(DataSet&)>& preencher) {
            TFrm_Categorias_Update_Produtos f(QApplication::activeWindow());
            return f.ShowNovo(preencher) ? f.CodigoInserido : 0;
        };
    return cadastro;
}

void TfrmNotaFiscalRelacionamento::NovoProduto()
{
    if (lista_->isEmpty())
        return;
    const QString xProd = lista_->value(QStringLiteral("XProd")).toString();
    const QString cProd = lista_->value(QStringLiteral("CProd")).toString();
    const int id = CadastroNovoProduto()([&](DataSet& p) {
        // The supplier's code becomes the product's own only when the product's code holds it whole
        // (its box would cut it unseen); a longer one is left for the program to number, and the
        // supplier's tie keeps it as written.
        const zel::db::Field* codigo = p.findField(QStringLiteral("codigo"));
        if (!codigo || codigo->size() <= 0 || cProd.size() <= codigo->size())
            p.setValue(QStringLiteral("codigo"), cProd);
        p.setValue(QStringLiteral("nome"), xProd);
        p.setValue(QStringLiteral("descricao"), xProd);
        p.setValue(QStringLiteral("uni_medida"), lista_->value(QStringLiteral("UCom")));
        p.setValue(QStringLiteral("PTR_NCM"), lista_->value(QStringLiteral("NCM")));
        p.setValue(QStringLiteral("cod_cest"), lista_->value(QStringLiteral("CEST")));
    });
    if (id > 0)
        ligarProduto(id, true);
}

bool TfrmNotaFiscalRelacionamento::Gravar()
{
    if (!edtFatorConversao->updateRecord())
        return false;
    if (lista_->editing())
        lista_->post();
    if (!zel::fiscal::GravarRelacionamento(*lista_, participante_))
        return false;
    accept();
    return true;
}

std::function<void(QDialog&)>& ExibirCadastroCorrespondenciaCFOP()
{
    static std::function<void(QDialog&)> f = [](QDialog& d) { zel::ui::Exibir(&d); };
    return f;
}

zel::fiscal::TelasImportacao TelasImportacaoPadrao(QWidget* pai)
{
    zel::fiscal::TelasImportacao t;
    t.CadastrarCorrespondenciaCFOP = [pai](int cfop) {
        // The correspondence registration on the supplier's CFOP: its stored row, to be corrected
        // (one that may not be applied), else a new row whose "CFOP De" is the supplier's.
        DataSet* ds = DMManutencaoConfiguracao().cdsCFOPCorrespondencia;
        if (!ds->active())
            ds->open();
        else if (!ds->editing())
            ds->refresh();
        if (ds->locate(QStringLiteral("PCC_CFO_DE_ID"), cfop)) {
            ds->edit();
        } else {
            ds->append();
            ds->setValue(QStringLiteral("PCC_CFO_DE_ID"), cfop);
        }
        TfrmManutencaoConfiguracaoCFOPCorrespondencia d(pai);
        ExibirCadastroCorrespondenciaCFOP()(d);
        if (ds->editing())
            ds->cancel();
    };
    t.InserirParticipante = [](const TNFe& n, TTipoEmissaoNF tipo) {
        return participantes::InserirParticipante(n.Emit, n.Dest, n.Retirada, n.Entrega, tipo, false);
    };
    t.InserirTransportadora = [](const TTransporta& tr) {
        return participantes::InserirParticipanteTransportadora(tr, false);
    };
    t.Relacionar = [pai](DataSet& lista, int participante) {
        TfrmNotaFiscalRelacionamento d(&lista, participante, pai);
        return zel::ui::Exibir(&d) == QDialog::Accepted;
    };
    return t;
}
