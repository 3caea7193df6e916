#include "registrations/forms/tabela_cadastros.h"

#include "app/company/forms/frm_principal_empresa.h"
#include "app/config/forms/frm_manutencao_padrao.h"
#include "app/config/forms/frm_sis_parametros.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/acoes_cadastros.h"
#include "registrations/dm_categorias.h"
#include "registrations/forms/frm_base_monetaria.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/forms/frm_categorias_tabela_preco.h"
#include "registrations/forms/frm_centro_custo.h"
#include "registrations/forms/frm_tipos_es.h"
#include "registrations/tabela_preco.h"
#include "registrations/parties/filtro.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_clifor_transportadores.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <memory>

namespace {
using M = Modulo;
using T = TipoAcao;

struct Abre {
    Alvos::FabricaFrame frame;
    Alvos::AbrirForm form;
};
Abre frame(Alvos::FabricaFrame f) { return {std::move(f), {}}; }
Abre form(Alvos::AbrirForm f) { return {{}, std::move(f)}; }
// A modal form created for one use and released after it.
template <class F> Abre modal()
{
    return form([](QWidget* janela) { zel::ui::ExibirELiberar(std::make_unique<F>(janela)); });
}
// The list frame of a simple catalogue (frm_catalogos.cpp), found by its action.
Abre catalogo(const char* acao)
{
    return frame([acao](QWidget* painel) -> QWidget* {
        return CriarListaCatalogo(*CatalogoPorAcao(QLatin1String(acao)), painel);
    });
}

void AbrirParametros(QWidget* janela)
{
    auto f = std::make_unique<TFrm_Sis_Parametros>(DM_Categorias().CDS_Parametros, janela);
    f->tratarErro = MostrarFalhaGravacao;
    zel::ui::ExibirELiberar(std::move(f));
}

struct Linha {
    AcaoPrincipal acao;
    Abre tela;
};

// The registrations' actions: the buttons of the "Cadastro" page in ribbon order, the forms, then
// the lists without a button. "Clientes" (AC_Clientes) is the customers' handler that no button
// reaches; it opens the customer list as "Action1" does.
const std::vector<Linha>& linhas()
{
    static const std::vector<Linha> l = {
        {{Acao::AC_Cat_Pri_Pais, "País", 1, 1, "Categorias Gerais",
          "F_PAIS", M::Categorias, "ShowPais", T::Abrir, "applications-internet"},
         catalogo(Acao::AC_Cat_Pri_Pais)},
        {{Acao::AC_Cat_Ger_Estados, "Estados", 1, 2, "Categorias Gerais",
          "F_ESTADO", M::Categorias, "ShowEstados", T::Abrir, "preferences-desktop-locale"},
         catalogo(Acao::AC_Cat_Ger_Estados)},
        {{Acao::AC_Cat_Ger_Cidades, "Cidades", 1, 3, "Categorias Gerais",
          "F_CIDADE", M::Categorias, "ShowCidades", T::Abrir, "go-home"},
         catalogo(Acao::AC_Cat_Ger_Cidades)},
        {{Acao::AC_Cat_Ger_CatClienteFornecedor, "Categorias de Clientes/Fornecedores", 1, 4, "Categorias Gerais",
          "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Categorias, "ShowCatClienteFornecedor", T::Abrir, "system-users"},
         catalogo(Acao::AC_Cat_Ger_CatClienteFornecedor)},
        {{Acao::AC_Cat_Ger_ClassClienteFornecedor, "Classificação Cliente/Fornecedor", 1, 5, "Categorias Gerais",
          "F_CLASSIFICACAO_CLIENTES_FORNECEDORES", M::Categorias, "ShowClasClienteFornecedor", T::Abrir,
          "format-justify-fill"},
         catalogo(Acao::AC_Cat_Ger_ClassClienteFornecedor)},
        {{Acao::AC_Cat_Ger_Cargos, "Cargos e Funções Vendedor", 1, 6, "Categorias Gerais",
          "F_CARGOS_FUNCOES", M::Categorias, "ShowCargos", T::Abrir, "contact-new"},
         catalogo(Acao::AC_Cat_Ger_Cargos)},
        {{Acao::AC_CAT_TabelaPreco, "Tabela Preço", 1, 7, "Categorias Financeiras",
          "F_TABELA_PRECO", M::Categorias, "ShowTabelaPreco", T::Abrir, "x-office-spreadsheet"},
         frame([](QWidget* p) -> QWidget* { return new TFrm_Categorias_TabelaPreco(p); })},
        {{Acao::AC_Cat_Fin_Documentos, "Tipos de Documentos", 1, 8, "Categorias Financeiras",
          "F_TIPOS_DOCUMENTOS", M::Categorias, "ShowDocumentos", T::Abrir, "x-office-document"},
         catalogo(Acao::AC_Cat_Fin_Documentos)},
        {{Acao::AC_Cat_Fin_Bancos, "Bancos", 1, 9, "Categorias Financeiras",
          "F_BANCOS", M::Categorias, "ShowBancos", T::Abrir, "network-server"},
         catalogo(Acao::AC_Cat_Fin_Bancos)},
        {{Acao::AC_Cat_Fin_TipoContas, "Tipo de Contas", 1, 10, "Categorias Financeiras",
          "F_TIPOS_CONTAS", M::Categorias, "ShowTipoConta", T::Abrir, "folder"},
         catalogo(Acao::AC_Cat_Fin_TipoContas)},
        {{Acao::AC_Cat_Fin_CentroCusto, "Centro de Custos", 1, 11, "Categorias Financeiras",
          "F_PLANO_CONTAS", M::Categorias, "ShowCentroCustos", T::Abrir, "network-workgroup"},
         frame([](QWidget* p) -> QWidget* { return new TFrm_Categorias_Centro_Custo(p); })},
        {{Acao::Action5, "Lista de Contas Bancaria", 1, 12, "Categorias Financeiras",
          "F_LISTA_CONTAS", M::Categorias, "ShowContas", T::Abrir, "x-office-address-book"},
         catalogo(Acao::Action5)},
        {{Acao::Action1, "Clientes", 1, 13, "Categoria de Clientes e Fornecedores",
          "F_CLIENTES", M::Categorias, "ShowClientes", T::Abrir, "system-users"},
         frame(CriarListaClientes)},
        {{Acao::Action2, "Fornecedores", 1, 14, "Categoria de Clientes e Fornecedores",
          "F_FORNECEDORES", M::Categorias, "ShowFornecedores", T::Abrir, "package-x-generic"},
         frame(CriarListaFornecedores)},
        {{Acao::Action4, "Vendedores", 1, 15, "Categoria de Clientes e Fornecedores",
          "F_VENDEDORES", M::Categorias, "ShowVendedores", T::Abrir, "contact-new"},
         frame(CriarListaVendedores)},
        {{Acao::Action8, "Transportadores", 1, 16, "Categoria de Clientes e Fornecedores",
          "F_TRANSPORTADORES", M::Categorias, "ShowTranportadores", T::Abrir, "mail-send-receive"},
         frame(CriarListaTransportadores)},
        {{Acao::AC_Empresa, "Empresa", 1, 18, "Empresa",
          "F_EMPRESA", M::Categorias, "ShowEmpresa", T::Abrir, "user-home"},
         modal<TFrm_Principal_Empresa>()},
        {{Acao::AC_CAT_Parametros, "Parametros", -1, 0, "",
          "F_PARAMETROS", M::Categorias, "ShowParametros", T::Abrir},
         form(AbrirParametros)},
        {{Acao::AC_Caixa_BaseMonetaria, "Base Monetaria", 2, 8, "Financeiro ",
          "F_CAIXA", M::Caixa, "Tfficadbas_man", T::Abrir, "preferences-desktop-locale"},
         modal<Tfficadbas_man>()},
        {{Acao::AC_Caixa_ValBaseMonetaria, "Valores da base monetaria", -1, 0, "",
          "F_CAIXA", M::Caixa, "Tffivalbas_man", T::Abrir},
         modal<Tffivalbas_man>()},
        {{Acao::AC_Estoque_Tiposaida, "Tipo de Saída", -1, 0, "",
          "F_ESTOQUE", M::Estoque, "Tfestipsai_man", T::Abrir},
         modal<Tfestipsai_man>()},
        {{Acao::ACM_Tipo_PDV, "Tipos de Pedido de Venda", -1, 0, "",
          "F_COM_PEDIDO_VENDA", M::Comercial, "Tfutmanpad_man", T::Abrir},
         modal<Tfutmanpad_man>()},
        {{Acao::ACM_Cor, "Cor", -1, 0, "", "F_PRODUTOS", M::Categorias, "ShowCor", T::Abrir},
         catalogo(Acao::ACM_Cor)},
        {{Acao::ACM_Tamanho, "Tamanho", -1, 0, "", "F_PRODUTOS", M::Categorias, "ShowTamanho", T::Abrir},
         catalogo(Acao::ACM_Tamanho)},
        {{Acao::AC_Clientes, "Clientes", -1, 0, "", "F_CLIENTES", M::Categorias, "ShowClientes", T::Abrir},
         frame(CriarListaClientes)},
    };
    return l;
}
} // namespace

const std::vector<Alvos::AcaoTela>& TabelaCadastros()
{
    static const std::vector<Alvos::AcaoTela> t = [] {
        std::vector<Alvos::AcaoTela> v;
        for (const Linha& l : linhas())
            v.push_back({l.acao, l.tela.frame, l.tela.form});
        return v;
    }();
    return t;
}

void RegistrarCadastros()
{
    Alvos::registrarArea("registrations", TabelaCadastros());
    tabela_preco::RegistrarRelatorio();
    // The company form (app/company) picks its party with this area's picker.
    TFrm_Principal_Empresa::PesquisarParticipante() = [](QString& id, QString& nome) {
        const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString(), QStringLiteral("all"));
        if (!r.F_retorno)
            return false;
        id = r.F_id;
        nome = r.F_nome;
        return true;
    };
}
