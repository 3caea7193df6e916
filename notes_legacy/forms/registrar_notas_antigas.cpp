#include "notes_legacy/forms/registrar_notas_antigas.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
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

void RegistrarNotasAntigas()
{
    // The fiscal module's lists of the older tax model (declared with the fiscal area's actions).
    const std::pair<const char*, Alvos::FabricaFrame> listas[] = {
        {Acao::AC_CadNF_NCM, [](QWidget* p) -> QWidget* { return CriarListaNCM(p); }},
        {Acao::AC_CFOP, [](QWidget* p) -> QWidget* { return CriarListaCFOP(p); }},
        {Acao::AC_CadNF_DetalhesTributacao, [](QWidget* p) -> QWidget* { return CriarListaDetalhesTributacao(p); }},
        {Acao::AC_CadNF_Tributacao, [](QWidget* p) -> QWidget* { return CriarListaTributacaoNF(p); }},
        {Acao::AC_CadNF_CST, [](QWidget* p) -> QWidget* { return CriarListaCST(p); }},
        {Acao::AC_CadNF_Operacao, [](QWidget* p) -> QWidget* { return CriarListaOperacao(p); }},
        {Acao::AC_OBS, [](QWidget* p) -> QWidget* { return CriarListaOBS(p); }},
    };
    for (const auto& [acao, fabrica] : listas)
        Alvos::registrarFrame(QLatin1String(acao), fabrica);
    // "Nota Fiscal": the documents list of the older note model, shown inside the main window
    Alvos::registrarFrame(QLatin1String(Acao::AC_Estoque_MP), [](QWidget* p) -> QWidget* { return CriarListaNF20(p); });
    // Its "Nova Saida" opens the exit document editor.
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
    // "Transparencia Fiscal": the rates import, shown modally over the main window and freed
    Alvos::registrarForm(QLatin1String(Acao::ACM_Atualiza_Transparencia), [](QWidget* janela) {
        zel::ui::ExibirELiberar(std::make_unique<TFrm_Atualiza_Lei_Transp>(janela));
    });
}
