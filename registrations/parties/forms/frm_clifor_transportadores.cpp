/*
 * Builds the carrier edit dialog and the paged carrier list that opens it, both working on the one
 * data set CDS_Transportadores. The constructor lays out the controls, each showing fills the
 * address block if a record is being edited, and choosing a state or a city writes the related
 * fields straight into the record. The save handler validates, refreshes the stored city name,
 * posts and closes. Throughout, the city name in cidade has to follow id_municipio, since both are
 * stored.
 */
#include "registrations/parties/forms/frm_clifor_transportadores.h"
#include "registrations/lista_paginada.h"
#include "registrations/parties/forms/frm_clifor_lista.h"

#include "app/company/forms/db_lookup_combo.h"
#include "app/db/dm_bd.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/forms/protegido.h"

#include <QComboBox>
#include <QFormLayout>
#include <QTabWidget>
#include <memory>

using zel::db::DataSet;

TFrm_ClieFor_Update_Transportadores::TFrm_ClieFor_Update_Transportadores(QWidget* parent)
    : TFrm_ClieFor_Dialogo(DM_Participantes().CDS_Transportadores, QStringLiteral("Casdastro de Transportadores"), parent)
{
    setObjectName(QStringLiteral("Frm_ClieFor_Update_Transportadores"));
    auto& dm = DM_Participantes();
    auto* g = novaPagina(QStringLiteral("Transportador"));
    CB_Pessoa = lista(g, QStringLiteral("Pessoa"), QStringLiteral("tipo_pessoa"), QStringLiteral("CB_Pessoa"),
                      {QStringLiteral("Física"), QStringLiteral("Jurídica")});
    DBEdit_Nome = edit(g, QStringLiteral("Nome Fantasia"), QStringLiteral("nome"), QStringLiteral("DBEdit_Nome"));
    DBEdit_Empresa = edit(g, QStringLiteral("Razão Social"), QStringLiteral("razaosocial"), QStringLiteral("DBEdit_RazaoSocial"));
    DBEdit_CNPJ_CPF = edit(g, QStringLiteral("CNPJ/CPF"), QStringLiteral("cgccpf"), QStringLiteral("DBEdit_CGCCPF"));
    edit(g, QStringLiteral("Inscrição Estadual"), QStringLiteral("insc_estadual"), QStringLiteral("DBEdit_IE"));
    edit(g, QStringLiteral("Endereço"), QStringLiteral("endereco"), QStringLiteral("DBEdit_Endereco"));
    edit(g, QStringLiteral("Número"), QStringLiteral("numero"), QStringLiteral("DBEdit_Numero"));
    edit(g, QStringLiteral("Bairro"), QStringLiteral("bairro"), QStringLiteral("DBEdit_Bairro"));
    edit(g, QStringLiteral("CEP"), QStringLiteral("cep"), QStringLiteral("DBEdit_CEP"));
    // Groups the state combo, the city look-up and the city data set as one address block. The
    // state combo is a plain QComboBox with no field of its own, so a choice in it reaches the
    // record only through EstadoChange, as uf.
    BlocoEndereco b;
    b.cidades = dm.CDS_Cidade1;
    b.campoCidade = QStringLiteral("id_municipio");
    b.estado = new QComboBox(this);
    b.estado->setObjectName(QStringLiteral("CB_Estado"));
    g->addRow(QStringLiteral("Estado"), b.estado);
    b.cidade = lookup(g, QStringLiteral("Cidade"), QStringLiteral("id_municipio"), QStringLiteral("DBLCB_Cidade"),
                      dm.CDS_Cidade1, QStringLiteral("id"), QStringLiteral("nome"));
    enderecos.append(b);
    lookup(g, QStringLiteral("País"), QStringLiteral("id_pais"), QStringLiteral("DBLCB_Pais"), dm.CDS_Pais,
           QStringLiteral("id"), QStringLiteral("nome"));
    edit(g, QStringLiteral("Fone"), QStringLiteral("fone"), QStringLiteral("DBEdit_Fone"));
    edit(g, QStringLiteral("Fax"), QStringLiteral("fax"), QStringLiteral("DBEdit_Fax"));
    edit(g, QStringLiteral("Contato"), QStringLiteral("contato"), QStringLiteral("DBEdit_Contato"));
    edit(g, QStringLiteral("Fone Contato"), QStringLiteral("fone_contato"), QStringLiteral("DBEdit_FoneContato"));
    memo(g, QStringLiteral("Obeservação"), QStringLiteral("observacao"), QStringLiteral("DBMemo_Observacao"), 250);
    // activated fires only on a user's choice, not when code fills or sets the combo, so preparing
    // the address does not run EstadoChange and alter the record.
    connect(b.estado, qOverload<int>(&QComboBox::activated), this, [this] { Protegido([&] { EstadoChange(); }); });
    // After the look-up has written id_municipio: the city's name goes with it.
    connect(b.cidade, qOverload<int>(&QComboBox::activated), this, [this] { Protegido([&] { CidadeChange(); }); });
}

void TFrm_ClieFor_Update_Transportadores::showEvent(QShowEvent* e)
{
    TFrm_ClieFor_Dialogo::showEvent(e);
    FormShow();
}

void TFrm_ClieFor_Update_Transportadores::FormShow()
{
    // Without an open record in edit or insert mode there is no address to prepare, so the
    // dialog's state and city lists are left as they are.
    if (!ds_->active() || !ds_->editing())
        return;
    prepararEnderecos();
}

void TFrm_ClieFor_Update_Transportadores::EstadoChange()
{
    auto& dm = DM_Participantes();
    const QString nome = enderecos[0].estado->currentText();
    if (nome.isEmpty())
        return;
    const int id = dm.IdEstadoPorNome(nome);
    // Choosing a state is itself an edit, so the record enters edit mode before uf is written.
    // CidadeChange differs: it does nothing when no edit is under way.
    if (!ds_->editing())
        ds_->edit();
    ds_->field(QStringLiteral("uf")).setValue(dm.UfEstado(id));
    // This reloads the same data set the city look-up lists from, and it must come before the
    // search below, which tests the chosen city against the new state's cities.
    TDM_Participantes::CarregarCidadesDoEstado(dm.CDS_Cidade1, id);
    // The chosen city stays when it is of this state; a city of another state no longer fits and
    // is cleared, to be chosen from the new list. No city is ever taken for the user.
    const QVariant cidade = ds_->field(QStringLiteral("id_municipio")).value();
    // Stays null unless the chosen city is in the new list. Ids are compared as text, so a number
    // 12 matches a string "12". With id_municipio 12 and cities 10, 12 and 15, the row at i = 1
    // supplies the name and the city stays; with cities 20 and 21 nothing matches and both fields
    // end up null. A null city skips the loop with the same result.
    QVariant nomeCidade;
    for (int i = 0; !cidade.isNull() && i < dm.CDS_Cidade1->recordCount(); ++i)
        if (dm.CDS_Cidade1->valueAt(i, QStringLiteral("id")).toString() == cidade.toString())
            nomeCidade = dm.CDS_Cidade1->valueAt(i, QStringLiteral("nome"));
    if (nomeCidade.isNull())
        ds_->field(QStringLiteral("id_municipio")).clear();
    ds_->field(QStringLiteral("cidade")).setValue(nomeCidade);
}

void TFrm_ClieFor_Update_Transportadores::CidadeChange()
{
    if (!ds_->editing())
        return;
    ds_->field(QStringLiteral("cidade")).setValue(NomeCidade(ds_->field(QStringLiteral("id_municipio")).value()));
}

// Reads the name from the table cidades and not from CDS_Cidade1, so the answer does not depend on
// which state's cities are loaded. A null id gives a null value, which empties cidade when the
// caller stores it.
QVariant TFrm_ClieFor_Update_Transportadores::NomeCidade(const QVariant& idCidade)
{
    if (idCidade.isNull())
        return {};
    return zel::db::Query::scalar(QStringLiteral("SELECT nome FROM cidades WHERE id = :id"),
                                  {{QStringLiteral("id"), idCidade}});
}

bool TFrm_ClieFor_Update_Transportadores::Validar()
{
    // The name is the one required field here; a carrier can be saved without a CNPJ/CPF, a state
    // or a city.
    if (textoEditor(QStringLiteral("nome")).isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("Nome"));
        return false;
    }
    return true;
}

void TFrm_ClieFor_Update_Transportadores::Btn_SalvarClick()
{
    // Runs before the check and the post, so that both work on what the user typed last. If
    // Validar fails, nothing is posted and the dialog stays open for correction.
    gravarEditores();
    if (!Validar())
        return;
    // The name stored beside the city id is the chosen city's (the notes' carrier city reads it).
    if (!ds_->field(QStringLiteral("id_municipio")).isNull())
        ds_->field(QStringLiteral("cidade")).setValue(NomeCidade(ds_->field(QStringLiteral("id_municipio")).value()));
    // fechar comes after the post on purpose: an exception from the post leaves this method before
    // the dialog closes, so the user's entries are still on screen.
    zel::db::runUnit(ds_->connection(), [this] { ds_->post(); });
    fechar();
}

zel::ui::CadastroLista* CriarListaTransportadores(QWidget* parent)
{
    auto& dm = DM_Participantes();
    // The configuration must be complete before the list exists, yet its atualizar callback needs
    // the list. This shared holder starts empty, is captured by the callback and gets the list at
    // the end. QPointer turns null when the widget is destroyed, so a late refresh does nothing.
    auto lista = std::make_shared<QPointer<zel::ui::CadastroLista>>();
    zel::ui::ConfigLista c;
    c.titulo = QStringLiteral("Transportadores");
    c.ds = dm.CDS_Transportadores;
    c.colunas = {{QStringLiteral("nome"), QStringLiteral("Nome"), 200},
                 {QStringLiteral("razaosocial"), QStringLiteral("Razão Social"), 200},
                 {QStringLiteral("cgccpf"), QStringLiteral("CGC/CPF"), 120},
                 {QStringLiteral("insc_estadual"), QStringLiteral("Inscrição Estadual"), 120}};
    c.paginada = true;
    c.registrosPorPagina = 50;
    c.excluir = false;
    // Capturing dm by reference binds to the object DM_Participantes() returns, not to the local
    // name, so these callbacks stay usable after this function returns.
    c.inicializar = [&dm] {
        DM_Bd().Conecta(true, true);
        dm.AbrirPaises();
    };
    // The page query and the count below receive the same search text and must filter alike, or
    // the number of pages would not fit the rows. At 50 a page, 120 matching carriers make three
    // pages, the last with 20.
    c.abrirPagina = [&dm](const QString& s, int inicio, int qtd) { return dm.AbrirPaginaTransportadores(s, inicio, qtd); };
    c.contar = [&dm](const QString& s) { return dm.ContarPaginaTransportadores(s); };
    c.limiteContagem = listas::kLimiteContagem;
    c.atualizar = [lista] {
        if (*lista)
            (*lista)->CarregarPagina();
    };
    c.fechar = [&dm] { dm.FecharTudo(); };
    // Each call makes a new dialog with dono as its Qt parent. The dialog loads no record itself:
    // it edits the current one of the data set it shares with the list.
    c.criarDialogo = [](QWidget* dono) -> QDialog* { return new TFrm_ClieFor_Update_Transportadores(dono); };
    auto* l = new TFrm_ClieFor_Lista(c, parent);
    l->setObjectName(QStringLiteral("Frm_ClieFor_Transportadores"));
    *lista = l;
    return l;
}
