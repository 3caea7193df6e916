#include "registrations/forms/frm_catalogos.h"

#include "app/db/dm_bd.h"
#include "registrations/dm_categorias.h"

using zel::db::DataSet;
using zel::ui::CadastroDialogo;
using zel::ui::EditorCadastro;
using Tipo = zel::ui::EditorCadastro::Tipo;

namespace {

EditorCadastro texto(const QString& rotulo, const QString& campo, const QString& obrigatorio = {},
                     const QString& nome = {})
{
    EditorCadastro e;
    e.rotulo = rotulo;
    e.campo = campo;
    e.rotuloObrigatorio = obrigatorio;
    e.nomeObjeto = nome;
    return e;
}

EditorCadastro lookup(const QString& rotulo, const QString& campo, DataSet* lista, const QString& mostra,
                      const QString& obrigatorio, const QString& nome)
{
    EditorCadastro e = texto(rotulo, campo, obrigatorio, nome);
    e.tipo = Tipo::Lista;
    e.lookup = lista;
    e.lookupChave = QStringLiteral("id");
    e.lookupTexto = mostra;
    return e;
}

TDM_Categorias& dm() { return DM_Categorias(); }

QList<Catalogo> montar()
{
    QList<Catalogo> l;
    {
        Catalogo c;
        c.acao = "AC_Cat_Ger_Cidades";
        c.titulo = "Cidades";
        c.nomeFrame = "TFrm_Categorias_Cidades";
        c.nomeDialogo = "TFrm_Categorias_Update_Cidade";
        c.caption = "Cadastro de Cidade";
        c.dataSet = [] { return dm().CDS_Cidades; };
        c.colunas = {{"nome", "Cidade"}, {"d_estado", "Estado"}, {"d_uf", "Sigla"}, {"ibge", "IBGE"}};
        c.editores = [] {
            return QList<EditorCadastro>{
                texto("Cidade", "nome", "Cidade, ", "DBEdit_Cidade"),
                lookup("Estado", "id_estado", dm().CDS_Estados, "nome", "Estado,", "DBLCB_Estado"),
                lookup("Sigla", "id_estado", dm().CDS_Estados, "uf", "Sigla,", "DBLCB_Sigla"),
                texto("IBGE", "ibge", "IBGE,", "DBEdit1")};
        };
        c.paginada = true;
        c.lookups = [] { return QList<DataSet*>{dm().CDS_Estados}; };
        // No two cities share an IBGE code; the row being edited is left out of the check.
        c.validacaoExtra = [](CadastroDialogo& d) {
            DataSet* ds = d.dataSet();
            const int codigo = ds->state() == DataSet::State::Insert
                                   ? -1
                                   : ds->field(QStringLiteral("id")).asInteger();
            return DM_Bd().CidadeExiste(codigo, d.textoEditor(QStringLiteral("ibge")))
                       ? QStringLiteral("Cidade já existente,")
                       : QString();
        };
        l << c;
    }
    {
        Catalogo c;
        c.acao = "AC_Cat_Ger_Estados";
        c.titulo = "Estados";
        c.nomeFrame = "TFrm_Categorias_Estados";
        c.nomeDialogo = "TFrm_Categorias_Update_Estado";
        c.caption = "Cadastro de Estado";
        c.dataSet = [] { return dm().CDS_Estados; };
        c.colunas = {{"nome", "Nome"}, {"uf", "Sigla"}, {"ibge", "IBGE"}};
        c.editores = [] {
            return QList<EditorCadastro>{texto("Sigla", "uf", "Sigla, "), texto("Estado", "nome", "Estado,"),
                                         texto("IBGE", "ibge")};
        };
        c.nomeSalvar = "Button2";
        c.nomeCancelar = "Button1";
        c.reabrirAoIniciar = true;
        l << c;
    }
    {
        Catalogo c;
        c.acao = "AC_Cat_Pri_Pais";
        c.titulo = "País";
        c.nomeFrame = "TFrm_Categorias_Pais";
        c.nomeDialogo = "TFrm_Categorias_Update_Pais";
        c.caption = "Cadastro de País";
        c.dataSet = [] { return dm().CDS_Pais; };
        c.colunas = {{"nome", "Nome"}, {"sigla", "Sigla"}, {"ibge", "IBGE"}};
        c.editores = [] {
            return QList<EditorCadastro>{texto("Sigla", "sigla", "Sigla, "), texto("País", "nome", "País "),
                                         texto("IBGE", "ibge")};
        };
        c.nomeSalvar = "Button2";
        c.nomeCancelar = "Button1";
        c.atualizarRele = false;
        c.excluir = false;
        l << c;
    }
    {
        Catalogo c;
        c.acao = "AC_Cat_Fin_Bancos";
        c.titulo = "Bancos";
        c.nomeFrame = "TFrm_Categorias_Banco";
        c.nomeDialogo = "TFrm_Categorias_Update_Banco";
        c.caption = "Cadastro de Banco";
        c.dataSet = [] { return dm().CDS_Banco; };
        c.colunas = {{"banco", "Banco"}, {"numero", "Número"}};
        c.editores = [] {
            return QList<EditorCadastro>{texto("Banco", "banco", "Banco, "), texto("Número", "numero", "Número,"),
                                         texto("Cód. Febraban", "BNC_CODIGO_FEBRABAN"),
                                         texto("Dígito", "BNC_DIGITO")};
        };
        c.reabrirAoIniciar = true;
        l << c;
    }
    // The one-column catalogues differ only in table, texts and the label of the missing field.
    struct Simples {
        const char *acao, *titulo, *frame, *dialogo, *caption, *coluna, *tituloColuna, *rotulo, *obrigatorio;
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
        {"AC_Cat_Ger_CatClienteFornecedor", "Categorias de Clientes / Fornecedores",
         "TFrm_Categoria_CatClieForn", "TFrm_Categoria_Update_CatClieForn",
         "Cadastro de Categorias de Clientes / Fornecedores", "categoria", "Categoria", "Categoria",
         "Categoria ", &TDM_Categorias::CDS_CatClienteFornecedor, false},
        {"AC_Cat_Fin_TipoContas", "Tipos de Contas", "TFrm_Categoria_TipoConta", "TFrm_Categoria_Update_TipoContas",
         "Cadastro de Tipo de Conta", "conta", "Conta", "Conta", "Conta", &TDM_Categorias::CDS_TipoConta, false},
    };
    for (const Simples& s : simples) {
        Catalogo c;
        c.acao = s.acao;
        c.titulo = s.titulo;
        c.nomeFrame = s.frame;
        c.nomeDialogo = s.dialogo;
        c.caption = s.caption;
        const auto membro = s.ds;
        c.dataSet = [membro] { return dm().*membro; };
        c.colunas = {{s.coluna, s.tituloColuna}};
        const EditorCadastro e = texto(s.rotulo, s.coluna, s.obrigatorio);
        c.editores = [e] { return QList<EditorCadastro>{e}; };
        c.reabrirAoIniciar = s.reabrir;
        l << c;
    }
    {
        Catalogo c;
        c.acao = "AC_Cat_Fin_Documentos";
        c.titulo = "Tipos de Documentos";
        c.nomeFrame = "TFrm_Categorias_Documentos";
        c.nomeDialogo = "TFrm_Categorias_Update_Documentos";
        c.caption = "Cadastro de Tipo de Documento";
        c.dataSet = [] { return dm().CDS_Documentos; };
        c.colunas = {{"nome", "Tipo de Documento"}, {"cod", "Código"}};
        c.editores = [] {
            EditorCadastro boleto = texto("Boleto", "doc_boleto");
            boleto.tipo = Tipo::Caixa;
            return QList<EditorCadastro>{texto("Tipo de Documento", "nome", "Tipo de Documento "),
                                         texto("Código", "cod"), boleto};
        };
        l << c;
    }
    {
        Catalogo c;
        c.acao = "ACM_Cor";
        c.titulo = "Cor";
        c.nomeFrame = "TFrm_Categorias_Cor";
        c.nomeDialogo = "TFrm_Cadastro_Update_Cor";
        c.caption = "Cadastro de Cor";
        c.dataSet = [] { return dm().CDS_Cor; };
        c.colunas = {{"codigo", "Código"}, {"nome", "Nome"}};
        c.editores = [] { return QList<EditorCadastro>{texto("Cor", "nome", "Cor ")}; };
        l << c;
    }
    {
        Catalogo c;
        c.acao = "ACM_Tamanho";
        c.titulo = "Tamanho";
        c.nomeFrame = "TFrm_Categorias_Tamanho";
        c.nomeDialogo = "TFrm_Cadastro_Update_Tamanho";
        c.caption = "Cadastro de Tamanho";
        c.dataSet = [] { return dm().CDS_Tamanho; };
        c.colunas = {{"codigo", "Código"}, {"descricao", "Descrição"}};
        c.editores = [] { return QList<EditorCadastro>{texto("Tamanho", "descricao", "Tamanho ")}; };
        l << c;
    }
    l << CatalogoContas();
    return l;
}

} // namespace

const QList<Catalogo>& Catalogos()
{
    static const QList<Catalogo> l = montar();
    return l;
}

const Catalogo* CatalogoPorAcao(const QString& acao)
{
    for (const Catalogo& c : Catalogos())
        if (c.acao == acao)
            return &c;
    return nullptr;
}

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
    const QList<DataSet*> lookups = c.lookups ? c.lookups() : QList<DataSet*>{};
    cfg.aposNovo = c.aposNovo;
    cfg.inicializar = [ds, c, cidades, lookups] {
        DM_Bd().Conecta(true, true);
        for (DataSet* l : lookups)
            TDM_Categorias::Reabrir(l);
        if (cidades)
            return;   // the page load opens the cities
        if (c.reabrirAoIniciar)
            ds->close();
        ds->open();
    };
    if (cidades)
        cfg.carregarPagina = [](const QString& s, int inicio, int n) {
            return dm().CarregarPaginaCidades(s, inicio, n);
        };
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
    cfg.criarDialogo = [ds, c](QWidget* dono) -> QDialog* {
        auto* d = new CadastroDialogo(ds, c.caption, c.editores(), dono, c.nomeSalvar, c.nomeCancelar);
        d->setObjectName(c.nomeDialogo);
        d->validacaoExtra = c.validacaoExtra;
        d->aoPreparar = c.aoPreparar;
        return d;
    };
    auto* lista = new zel::ui::CadastroLista(cfg, parent);
    lista->setObjectName(c.nomeFrame);
    return lista;
}
