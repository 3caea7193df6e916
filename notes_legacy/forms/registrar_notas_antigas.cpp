#include "notes_legacy/forms/registrar_notas_antigas.h"

#include "app/mainwindow/alvos.h"
#include "notes_legacy/acoes_notas_antigas.h"
#include "notes_legacy/forms/frm_atualiza_lei_transp.h"
#include "notes_legacy/forms/frm_cadastros_nf.h"
#include "notes_legacy/forms/frm_nf20_entrada.h"
#include "notes_legacy/forms/frm_nf_enviar.h"
#include "notes_legacy/forms/frm_nf_multinotas.h"
#include "notes_legacy/forms/frm_nf20_lista.h"
#include "notes_legacy/forms/frm_nf20_nota_fiscal.h"
#include "notes_legacy/forms/frm_nf20_saida.h"
#include "platform/ui/cadastro_dialogo.h"

#include <memory>

namespace {
using M = Modulo;
using T = TipoAcao;

Alvos::AcaoTela frame(AcaoPrincipal a, Alvos::FabricaFrame f) { return {a, std::move(f), {}}; }

// The fiscal page's lists of the older tax model (NCM and CFOP have buttons, the others none), the
// older documents list and the rates import, neither with a button.
const std::vector<Alvos::AcaoTela>& tabela()
{
    static const std::vector<Alvos::AcaoTela> t = {
        frame({Acao::AC_CadNF_NCM, "NCM", 6, 4, "Cadastros", "F_NF_NCM", M::CadastroNF, "ShowNcm", T::Abrir, "edit-find"},
              [](QWidget* p) -> QWidget* { return CriarListaNCM(p); }),
        frame({Acao::AC_CFOP, "CFOP", 6, 5, "Cadastros",
               "F_NF_CFOP", M::CadastroNF, "ShowCFOP", T::Abrir, "format-justify-left"},
              [](QWidget* p) -> QWidget* { return CriarListaCFOP(p); }),
        frame({Acao::AC_CadNF_DetalhesTributacao, "Detalhes Tributacao", -1, 0, "",
               "F_NF_DETALHES_TRIBUTACAO", M::CadastroNF, "ShowDetalhesTributacao", T::Abrir},
              [](QWidget* p) -> QWidget* { return CriarListaDetalhesTributacao(p); }),
        frame({Acao::AC_CadNF_Tributacao, "Tributacao", -1, 0, "",
               "F_NF_TRIBUTACAO", M::CadastroNF, "ShowTributacao", T::Abrir},
              [](QWidget* p) -> QWidget* { return CriarListaTributacaoNF(p); }),
        frame({Acao::AC_CadNF_CST, "CST", -1, 0, "", "F_NF_CST", M::CadastroNF, "ShowCst", T::Abrir},
              [](QWidget* p) -> QWidget* { return CriarListaCST(p); }),
        frame({Acao::AC_CadNF_Operacao, "Operação", -1, 0, "", "F_NF_OPERACAO", M::CadastroNF, "ShowOpercao", T::Abrir},
              [](QWidget* p) -> QWidget* { return CriarListaOperacao(p); }),
        frame({Acao::AC_OBS, "Informações complementares", -1, 0, "",
               "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowOBS", T::Abrir},
              [](QWidget* p) -> QWidget* { return CriarListaOBS(p); }),
        // "Nota Fiscal": the documents list of the older note model, shown inside the main window
        frame({Acao::AC_Estoque_MP, "Nota Fiscal", -1, 0, "", "F_NFE", M::Estoque, "ShowMP", T::Abrir},
              [](QWidget* p) -> QWidget* { return CriarListaNF20(p); }),
        // "Transparencia Fiscal": the rates import, shown modally over the main window and freed
        {{Acao::ACM_Atualiza_Transparencia, "Transparencia Fiscal", -1, 0, "",
          "F_NF_NCM", M::Nenhum, "TFrm_Atualiza_Lei_Transp", T::Abrir},
         {},
         [](QWidget* janela) { zel::ui::ExibirELiberar(std::make_unique<TFrm_Atualiza_Lei_Transp>(janela)); }},
    };
    return t;
}
} // namespace

void RegistrarNotasAntigas()
{
    Alvos::registrarArea("notes_legacy", tabela());
    // The documents list's "Nova Saida" opens the exit document editor.
    TFrm_Estoque_MP::acoes().novaSaida = AbrirNovaSaida;
    // "Nova Nota" opens the sales-note editor, which is also the editor of every stored exit note.
    TFrm_Estoque_MP::acoes().novaNota = AbrirNovaNota;
    TFrm_Estoque_MP::acoes().editarSaida = AbrirEditarNota;
    // "Nova Entrada" and "Editar" on an entry document open the entry document editor.
    TFrm_Estoque_MP::acoes().novaEntrada = AbrirNovaEntrada;
    TFrm_Estoque_MP::acoes().editarEntrada = AbrirEditarEntrada;
    // Its "Enviar" opens the send form on the chosen note, "MultiNotas" the batch dialog.
    TFrm_Estoque_MP::acoes().enviar = AbrirEnvioNF;
    TFrm_Estoque_MP::acoes().multiNotas = AbrirMultiNotas;
}
