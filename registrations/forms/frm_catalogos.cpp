/*
 * Builds the list screens of the simple registrations from descriptions instead of one class per
 * screen. A static list holds, for each catalogue, its names, columns, data set and editors; a
 * lookup finds one by action name, and CriarListaCatalogo turns it into a list widget whose
 * opening, refresh, closing and edit dialog are lambdas. The descriptions reach data sets through
 * functions, so building the list does not touch the data module and each screen asks for it when
 * needed.
 */
#include "registrations/forms/frm_catalogos.h"
#include "registrations/lista_paginada.h"

#include "app/db/dm_bd.h"
#include "app/util_excecao.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/dm_categorias.h"

using zel::db::DataSet;
using zel::ui::CadastroDialogo;
using zel::ui::ComFormato;
using zel::ui::EditorCadastro;
using Tipo = zel::ui::EditorCadastro::Tipo;

namespace
{

} // namespace

// Serves as the tratarErro of the catalogue dialogs and of the parameters form. The exception text
// is read as UTF-8 and decides the path: with a known translation TratarExcecao takes over,
// otherwise a general warning is shown.
void MostrarFalhaGravacao(const std::exception& e)
{
    // A failure the translation table does not know is still reported.
    if (TUtil::TraduzirExcecao(QString::fromUtf8(e.what())).isEmpty())
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("Não foi possível salvar a modificação no banco de dados."));
    else
        TUtil::TratarExcecao(e);
}

// Fills the part that the catalogues share. Whatever is not passed here keeps the default of
// Catalogo until montar sets it. The literals are UTF-8, so fromUtf8 is needed to keep their
// accents.
Catalogo NovoCatalogo(const char* acao, const char* titulo, const char* frame, const char* dialogo, const char* caption,
    std::function<DataSet*()> dataSet, const QList<zel::ui::GridColumn>& colunas)
{
    Catalogo c;
    c.acao = QString::fromUtf8(acao);
    c.titulo = QString::fromUtf8(titulo);
    c.nomeFrame = QString::fromUtf8(frame);
    c.nomeDialogo = QString::fromUtf8(dialogo);
    c.caption = QString::fromUtf8(caption);
    c.dataSet = std::move(dataSet);
    c.colunas = colunas;
    return c;
}

EditorCadastro EditorTexto(const QString& rotulo, const QString& campo, const QString& obrigatorio, const QString& nome)
{
    EditorCadastro e;
    e.rotulo = rotulo;
    e.campo = campo;
    e.rotuloObrigatorio = obrigatorio;
    e.nomeObjeto = nome;
    return e;
}

// The field campo is tied to the id of the lookup row while the list shows the column named by
// mostra. Two editors may share one campo: the cities show both the name and the uf of the state
// for the same id_estado.
EditorCadastro EditorLookup(const QString& rotulo, const QString& campo, DataSet* lista, const QString& mostra,
    const QString& obrigatorio, const QString& nome)
{
    EditorCadastro e = EditorTexto(rotulo, campo, obrigatorio, nome);
    e.tipo = Tipo::Lista;
    e.lookup = lista;
    e.lookupChave = QStringLiteral("id");
    e.lookupTexto = mostra;
    return e;
}

namespace
{

TDM_Categorias& dm()
{
    return DM_Categorias();
}

QList<Catalogo> montar()
{
    QList<Catalogo> l;
    {
        Catalogo c = NovoCatalogo("AC_Cat_Ger_Cidades", "Cidades", "TFrm_Categorias_Cidades",
            "TFrm_Categorias_Update_Cidade", "Cadastro de Cidade", [] { return dm().CDS_Cidades; },
            {{"nome", "Cidade"}, {"d_estado", "Estado"}, {"d_uf", "Sigla"}, {"ibge", "IBGE"}});
        // The editors are built when a dialog is created, not with the catalogue, because they
        // need the data sets of the lookups at that moment.
        c.editores = [] {
            return QList<EditorCadastro> {EditorTexto("Cidade", "nome", "Cidade, ", "DBEdit_Cidade"),
                EditorLookup("Estado", "id_estado", dm().CDS_Estados, "nome", "Estado,", "DBLCB_Estado"),
                EditorLookup("Sigla", "id_estado", dm().CDS_Estados, "uf", "Sigla,", "DBLCB_Sigla"),
                ComFormato(EditorTexto("IBGE", "ibge", "IBGE,", "DBEdit1"), QStringLiteral("[0-9]{7}"))};
        };
        // This flag does more than turn on paging: CriarListaCatalogo ties it to the page, count
        // and refresh functions of the cities. Another paged catalogue would need its own
        // functions there first.
        c.paginada = true;
        c.lookups = [] { return QList<DataSet*> {dm().CDS_Estados}; };
        // No two cities share an IBGE code; the row being edited is left out of the check.
        c.validacaoExtra = [](CadastroDialogo& d) {
            // Uses the text in the editor, so the check sees the code as typed.
            return TDM_Categorias::ConferirIbgeCidade(*d.dataSet(), d.textoEditor(QStringLiteral("ibge")));
        };
        l << c;
    }
    {
        Catalogo c = NovoCatalogo("AC_Cat_Ger_Estados", "Estados", "TFrm_Categorias_Estados",
            "TFrm_Categorias_Update_Estado", "Cadastro de Estado", [] { return dm().CDS_Estados; },
            {{"nome", "Nome"}, {"uf", "Sigla"}, {"ibge", "IBGE"}});
        c.editores = [] {
            return QList<EditorCadastro> {EditorTexto("Sigla", "uf", "Sigla, "),
                EditorTexto("Estado", "nome", "Estado,"), ComFormato(EditorTexto("IBGE", "ibge"), QStringLiteral("[0-9]{2}"))};
        };
        c.nomeSalvar = "Button2";
        c.nomeCancelar = "Button1";
        c.reabrirAoIniciar = true;
        l << c;
    }
    {
        Catalogo c = NovoCatalogo("AC_Cat_Pri_Pais", "País", "TFrm_Categorias_Pais", "TFrm_Categorias_Update_Pais",
            "Cadastro de País", [] { return dm().CDS_Pais; }, {{"nome", "Nome"}, {"sigla", "Sigla"}, {"ibge", "IBGE"}});
        c.editores = [] {
            return QList<EditorCadastro> {EditorTexto("Sigla", "sigla", "Sigla, "),
                EditorTexto("País", "nome", "País "), EditorTexto("IBGE", "ibge")};
        };
        c.nomeSalvar = "Button2";
        c.nomeCancelar = "Button1";
        // Refreshing this list calls open on the data set and does not go through Reabrir.
        c.atualizarRele = false;
        c.excluir = false;
        l << c;
    }
    {
        Catalogo c
            = NovoCatalogo("AC_Cat_Fin_Bancos", "Bancos", "TFrm_Categorias_Banco", "TFrm_Categorias_Update_Banco",
                "Cadastro de Banco", [] { return dm().CDS_Banco; }, {{"banco", "Banco"}, {"numero", "Número"}});
        c.editores = [] {
            return QList<EditorCadastro> {EditorTexto("Banco", "banco", "Banco, "),
                EditorTexto("Número", "numero", "Número,"), EditorTexto("Cód. Febraban", "BNC_CODIGO_FEBRABAN"),
                EditorTexto("Dígito", "BNC_DIGITO")};
        };
        c.reabrirAoIniciar = true;
        l << c;
    }
    // The one-column catalogues differ only in table, texts and the label of the missing field.
    struct Simples {
        const char *acao, *titulo, *frame, *dialogo, *caption, *coluna, *tituloColuna, *rotulo, *obrigatorio;
        // A pointer to member rather than to a data set, so the table can be filled without the
        // data module; dm() supplies the object when the data set is asked for.
        DataSet* TDM_Categorias::*ds;
        bool reabrir;
    };
    const Simples simples[] = {
        {"AC_Cat_Ger_Cargos", "Cargos e Funções", "TFrm_Categorias_Cargos", "TFrm_Categorias_Update_Cargos",
            "Cadastro de Cargos e Funções", "cargo", "Cargos", "Cargo", "Cargo ", &TDM_Categorias::CDS_Cargos, true},
        {"AC_Cat_Ger_ClassClienteFornecedor", "Classificação de Clientes/Fornecedores",
            "TFrm_Categorias_ClassClienteFornecedor", "TFrm_Cadastro_Update_ClasClienteFornecedor",
            "Cadastro de Classificação de Clientes/Fornecedores", "classificacao", "Classificação", "Potencial",
            "Potencial ", &TDM_Categorias::CDS_ClasClienteFornecedor, false},
        {"AC_Cat_Ger_CatClienteFornecedor", "Categorias de Clientes / Fornecedores", "TFrm_Categoria_CatClieForn",
            "TFrm_Categoria_Update_CatClieForn", "Cadastro de Categorias de Clientes / Fornecedores", "categoria",
            "Categoria", "Categoria", "Categoria ", &TDM_Categorias::CDS_CatClienteFornecedor, false},
        {"AC_Cat_Fin_TipoContas", "Tipos de Contas", "TFrm_Categoria_TipoConta", "TFrm_Categoria_Update_TipoContas",
            "Cadastro de Tipo de Conta", "conta", "Conta", "Conta", "Conta", &TDM_Categorias::CDS_TipoConta, false},
    };
    for (const Simples& s : simples) {
        // Copied by value because the lambda stays in the static catalogue list long after this
        // local table is gone.
        const auto membro = s.ds;
        Catalogo c = NovoCatalogo(s.acao, s.titulo, s.frame, s.dialogo, s.caption, [membro] { return dm().*membro; },
            {{s.coluna, s.tituloColuna}});
        const EditorCadastro e = EditorTexto(s.rotulo, s.coluna, s.obrigatorio);
        c.editores = [e] { return QList<EditorCadastro> {e}; };
        c.reabrirAoIniciar = s.reabrir;
        l << c;
    }
    {
        Catalogo c = NovoCatalogo("AC_Cat_Fin_Documentos", "Tipos de Documentos", "TFrm_Categorias_Documentos",
            "TFrm_Categorias_Update_Documentos", "Cadastro de Tipo de Documento", [] { return dm().CDS_Documentos; },
            {{"nome", "Tipo de Documento"}, {"cod", "Código"}});
        c.editores = [] {
            EditorCadastro boleto = EditorTexto("Boleto", "doc_boleto");
            boleto.tipo = Tipo::Caixa;
            return QList<EditorCadastro> {
                EditorTexto("Tipo de Documento", "nome", "Tipo de Documento "), EditorTexto("Código", "cod"), boleto};
        };
        l << c;
    }
    {
        Catalogo c = NovoCatalogo("ACM_Cor", "Cor", "TFrm_Categorias_Cor", "TFrm_Cadastro_Update_Cor",
            "Cadastro de Cor", [] { return dm().CDS_Cor; }, {{"codigo", "Código"}, {"nome", "Nome"}});
        c.editores = [] { return QList<EditorCadastro> {EditorTexto("Cor", "nome", "Cor ")}; };
        l << c;
    }
    {
        Catalogo c = NovoCatalogo("ACM_Tamanho", "Tamanho", "TFrm_Categorias_Tamanho", "TFrm_Cadastro_Update_Tamanho",
            "Cadastro de Tamanho", [] { return dm().CDS_Tamanho; }, {{"codigo", "Código"}, {"descricao", "Descrição"}});
        c.editores = [] { return QList<EditorCadastro> {EditorTexto("Tamanho", "descricao", "Tamanho ")}; };
        l << c;
    }
    // The order of this list is the order in which the actions are listed and registered, and
    // CatalogoContas comes last.
    l << CatalogoContas();
    return l;
}

} // namespace

const QList<Catalogo>& Catalogos()
{
    // Built on the first call and never changed afterwards, so pointers and references to its
    // entries stay valid until the program ends.
    static const QList<Catalogo> l = montar();
    return l;
}

// Gives null for an unknown action. Callers that did not take the name from Catalogos() have to
// test the result.
const Catalogo* CatalogoPorAcao(const QString& acao)
{
    for (const Catalogo& c : Catalogos())
        if (c.acao == acao)
            return &c;
    return nullptr;
}

// Turns a description into a list widget owned by parent. The data set and the lookups are fetched
// here, while the lambdas run later; they capture c by value and so do not depend on the caller's
// object.
zel::ui::CadastroLista* CriarListaCatalogo(const Catalogo& c, QWidget* parent)
{
    DataSet* ds = c.dataSet();
    zel::ui::ConfigLista cfg;
    cfg.titulo = c.titulo;
    cfg.ds = ds;
    cfg.colunas = c.colunas;
    cfg.paginada = c.paginada;
    cfg.excluir = c.excluir;
    const bool cidades = c.paginada;
    // An unset lookups becomes an empty list, so the loops below need no test of their own.
    const QList<DataSet*> lookups = c.lookups ? c.lookups() : QList<DataSet*> {};
    cfg.aposNovo = c.aposNovo;
    cfg.inicializar = [ds, c, cidades, lookups] {
        // The connection comes first, then the lookups, then the main data set. The lookups are
        // reopened for the paged list too, which leaves before the main set is opened.
        DM_Bd().Conecta(true, true);
        for (DataSet* l : lookups)
            TDM_Categorias::Reabrir(l);
        if (cidades)
            return; // the page load opens the cities
        // Closing first makes the following open read the table again instead of keeping rows from
        // an earlier use.
        if (c.reabrirAoIniciar)
            ds->close();
        ds->open();
    };
    if (cidades) {
        cfg.abrirPagina = [](const QString& s, int inicio, int n) { return dm().AbrirPaginaCidades(s, inicio, n); };
        cfg.contar = [](const QString& s) { return dm().ContarPaginaCidades(s); };
        cfg.limiteContagem = listas::kLimiteContagem;
    }
    // Three ways to refresh: the cities have their own function, most lists go through Reabrir,
    // and a catalogue with atualizarRele off just calls open.
    cfg.atualizar = [ds, c, cidades] {
        if (cidades)
            dm().AtualizarCidades();
        else if (c.atualizarRele)
            TDM_Categorias::Reabrir(ds);
        else
            ds->open();
    };
    cfg.fechar = [ds, lookups] {
        for (DataSet* l : lookups)
            l->close();
        ds->close();
    };
    // Each call makes a new dialog with freshly built editors and dono as parent. It is returned
    // without being shown, with the extra check, the preparation step and the error handler
    // already in place.
    cfg.criarDialogo = [ds, c](QWidget* dono) -> QDialog* {
        auto* d = new CadastroDialogo(ds, c.caption, c.editores(), dono, c.nomeSalvar, c.nomeCancelar);
        d->setObjectName(c.nomeDialogo);
        d->validacaoExtra = c.validacaoExtra;
        d->aoPreparar = c.aoPreparar;
        d->tratarErro = MostrarFalhaGravacao;
        return d;
    };
    auto* lista = new zel::ui::CadastroLista(cfg, parent);
    lista->setObjectName(c.nomeFrame);
    return lista;
}
