#include "commercial/forms/registrar_comercial.h"

#include "app/mainwindow/alvos.h"
#include "commercial/acoes_comercial.h"
#include "commercial/forms/frm_comercial_catalogos.h"
#include "commercial/legacy/forms/ffianacre_pes.h"
#include "commercial/legacy/forms/fvecademb_man.h"
#include "commercial/legacy/forms/fvecodblo_man.h"
#include "commercial/legacy/forms/fveconpag_man.h"
#include "commercial/orcamento/forms/frm_extra_orcamento_estoque.h"
#include "commercial/pedido/forms/frm_comercial_pedido.h"
#include "commercial/pedido/forms/frm_parametro_venda.h"
#include "commercial/romaneio/forms/frm_gerar_romaneio.h"
#include "platform/ui/cadastro_dialogo.h"

#include <memory>

namespace {
using M = Modulo;
using T = TipoAcao;
namespace legado = zel::comercial::legado;

Alvos::AcaoTela frame(AcaoPrincipal a, Alvos::FabricaFrame f) { return {a, std::move(f), {}}; }
Alvos::AcaoTela form(AcaoPrincipal a, Alvos::AbrirForm f) { return {a, {}, std::move(f)}; }
// The older screens have no ribbon button; the main window still runs their actions by name.
template <class Tela> Alvos::AcaoTela legado_(AcaoPrincipal a)
{
    return form(a, [](QWidget* janela) { zel::ui::ExibirELiberar(std::make_unique<Tela>(janela)); });
}

// The commercial page in ribbon order, then the older forms. Actions with no permission of their
// own use the flag of their area, so no screen opens unguarded.
const std::vector<Alvos::AcaoTela>& tabela()
{
    static const std::vector<Alvos::AcaoTela> t = {
        form({Acao::ACM_Comercial_Parametro_Pedido, "Parâmetro Pedido", 5, 1, "Comercial",
              "F_COM_PARAMETRO_PEDIDO", M::Comercial, "ShowParametroPedido", T::Abrir, "preferences-system"},
             [](QWidget* janela) { AbrirParametroVenda(janela); }),
        frame({Acao::ACM_Comercial_Classificacao, "Classificacao", 5, 2, "Comercial",
               "F_COM_CLASSIFICACAO", M::Comercial, "ShowClassificacao", T::Abrir, "format-justify-fill"},
              [](QWidget* painel) -> QWidget* { return CriarListaClassificacao(painel); }),
        frame({Acao::ACM_Comercial_Condicao, "Condição de Pagamento", 5, 3, "Comercial",
               "F_COM_CONDICAO_PAGAMENTO", M::Comercial, "ShowCondicao", T::Abrir, "x-office-calendar"},
              [](QWidget* painel) -> QWidget* { return CriarListaCondicao(painel); }),
        frame({Acao::AC_Extra_Orcamento, "Orcamento", 5, 4, "Comercial",
               "F_ORCAMENTO_VENDA", M::Comercial, "ShowOrcamento", T::Abrir, "accessories-calculator"},
              [](QWidget* painel) -> QWidget* { return new TFrm_Extra_Orcamento_Estoque(painel); }),
        frame({Acao::ACM_Comercial_Pedido, "Pedido", 5, 5, "Comercial",
               "F_COM_PEDIDO_VENDA", M::Comercial, "ShowPedido", T::Abrir, "document-new"},
              [](QWidget* painel) -> QWidget* { return new TFrm_Comercial_Pedido(painel); }),
        form({Acao::ACM_Comercial_Romaneio, "Romaneio", 5, 6, "Comercial",
              "F_COM_ROMANEIO", M::Comercial, "ShowRomaneio", T::Abrir, "mail-send-receive"},
             [](QWidget* janela) { AbrirGerarRomaneio(janela); }),
        legado_<legado::Tfveconpag_man>({Acao::ACM_CAT_TipoPagamento, "Tipo de Pagamento", -1, 0, "",
                                         "F_COM_CONDICAO_PAGAMENTO", M::Comercial, "Tfveconpag_man", T::Abrir}),
        legado_<legado::Tffianacre_pes>({Acao::AC_Caixa_Analise, "Analise de Credito", -1, 0, "",
                                         "F_CAIXA", M::Caixa, "Tffianacre_pes", T::Abrir}),
        legado_<legado::Tffilibfat_man>({Acao::AC_Caixa_LiberaCliente, "Libera Cliente", -1, 0, "",
                                         "F_CAIXA", M::Caixa, "Tffilibfat_man", T::Abrir}),
        legado_<legado::Tfvecademb_man>({Acao::ACM_Embalagem, "Embalagens", -1, 0, "",
                                         "F_ESTOQUE", M::Estoque, "Tfvecademb_man", T::Abrir}),
        legado_<legado::Tfveembpro_man>({Acao::ACM_Embagem_Prod, "Embalagens por produto", -1, 0, "",
                                         "F_ESTOQUE", M::Estoque, "Tfveembpro_man", T::Abrir}),
        legado_<legado::Tfvecodblo_man>({Acao::ACM_Cod_Bloq, "Tipos de Bloqueios", -1, 0, "",
                                         "F_COM_PEDIDO_VENDA", M::Comercial, "Tfvecodblo_man", T::Abrir}),
    };
    return t;
}
} // namespace

void RegistrarComercial()
{
    Alvos::registrarArea("commercial", tabela());
}
