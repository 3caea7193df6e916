#include "fiscal/forms/registrar_fiscal.h"

#include "app/mainwindow/acoes.h"
#include "app/mainwindow/alvos.h"
#include "fiscal/acoes_fiscal.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_inutilizacao.h"
#include "fiscal/forms/frm_parametro_nf.h"
#include "fiscal/forms/frm_tributacao_lista.h"
#include "fiscal/notas_pedido.h"

namespace {
using M = Modulo;
using T = TipoAcao;

// The fiscal ribbon actions that open their screens here, in ribbon order. The older-notes lists
// of the same page (NCM, CFOP, CST, operations, tax details, additional texts, older tax list) are
// the older-notes area's.
std::vector<Alvos::AcaoTela> tabela()
{
    auto frame = [](AcaoPrincipal a, Alvos::FabricaFrame f) { return Alvos::AcaoTela{a, std::move(f), {}}; };
    auto form = [](AcaoPrincipal a, Alvos::AbrirForm f) { return Alvos::AcaoTela{a, {}, std::move(f)}; };
    return {
        form({Acao::ACM_NF_Parametro, "Parâmetros da NF", 6, 3, "Cadastros", "F_NF_PARAMETRO_NF", M::CadastroNF,
              "ShowParametroNotaFiscal", T::Abrir, "preferences-system"},
             AbrirParametroNotaFiscal),
        frame({Acao::AC_Cad_CFOP_Correspondencia, "CFOP Correspondência", 6, 6, "Cadastros", "F_NF_TRIBUTACAO_CUST",
               M::CadastroNF, "ShowCFOPCorrespondenciaNF", T::Abrir, "edit-find-replace"},
              [](QWidget* painel) -> QWidget* { return CriarListaCFOPCorrespondencia(painel); }),
        frame({Acao::AC_CadNF_Tributacao_NF, "Tributação", 6, 7, "Cadastros", "F_NF_TRIBUTACAO_NF", M::CadastroNF,
               "ShowTributacaoNF", T::Abrir, "accessories-calculator"},
              [](QWidget* painel) -> QWidget* { return CriarListaTributacao(painel); }),
        frame({Acao::AC_CadNF_TributacaoCustIMCS_NF, "Tributação Cust. ICMS", 6, 8, "Cadastros", "F_NF_TRIBUTACAO_CUST",
               M::CadastroNF, "ShowTributacaoICMSCustNF", T::Abrir, "accessories-text-editor"},
              [](QWidget* painel) -> QWidget* { return CriarListaTributacaoCustICMS(painel); }),
        frame({Acao::AC_CadNF_NF, "Nota Fiscal", 6, 9, "Cadastros", "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowNF",
               T::Abrir, "x-office-document"},
              [](QWidget* painel) -> QWidget* { return new TFrm_CadastroNF_NF(painel); }),
        frame({Acao::AC_Cad_Inutilizacao, "Inutilização", 6, 11, "Cadastros", "F_NF_INUTILIZACAO", M::CadastroNF,
               "ShowInutilizacao", T::Abrir, "edit-delete"},
              AbrirInutilizacao),
        // The registrations page's handler of the same dialog (no button reaches it).
        form({Acao::AC_ParametroNF, "Parâmetros NF", -1, 0, "", "F_EMPRESA", M::Categorias, "ShowParametroNotaFiscal",
              T::Abrir},
             AbrirParametroNotaFiscal),
    };
}
} // namespace

void RegistrarFiscal()
{
    Alvos::registrarArea("fiscal", tabela());
    zel::fiscal::InstalarNotasPedido();
}
