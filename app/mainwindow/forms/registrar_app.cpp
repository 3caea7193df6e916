#include "app/mainwindow/forms/registrar_app.h"

#include "app/mainwindow/acoes_app.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/frame_login.h"

namespace {
using M = Modulo;
using T = TipoAcao;

// The users list is this subsystem's own screen; the other actions are run by the main window.
// "Login" has no flag: every user opens the list to change their own password, and the list
// itself shows a user who is not an administrator only their own row.
const std::vector<Alvos::AcaoTela>& TabelaApp()
{
    static const std::vector<Alvos::AcaoTela> t = {
        {{Acao::AC_Login, "Login", 1, 17, "Empresa", "", M::Categorias, "ShowLogin", T::Abrir, "system-lock-screen"},
         [](QWidget* painel) -> QWidget* { return new TFrame_Login(painel); }},
        {{Acao::AC_Extra_Backup, "Backup", 8, 1, "Extra", "F_BACKUP", M::Extra, "Backup", T::Backup, "drive-harddisk"}},
        {{Acao::AC_BancoDados, "Banco de Dados", -1, 0, "", "F_BANCOS", M::Nenhum, "BancoDados", T::BancoDados}},
        {{Acao::ACM_Atualiza_NCM, "NCM Produtos", -1, 0, "", "F_NF_NCM", M::Nenhum, "AtualizaNCM", T::Manutencao}},
        {{Acao::ACM_Atualiza_Prod_transp, "Aliq Produto Tranp Fiscal", -1, 0, "",
          "F_NF_NCM", M::Nenhum, "AtualizaAliqTransparencia", T::Manutencao}},
        {{Acao::ACM_FichaTecnica_MPrima, "Ficha Técnica Mat. Prima", -1, 0, "",
          "F_FICHA_TECNICA", M::Nenhum, "AtualizaFichaTecnica", T::Manutencao}},
        {{Acao::Ac_Estoque_Producao, "Produção", -1, 0, "", "", M::Nenhum, "", T::Nada}},
        {{Acao::Ac_Estoque_NotaFiscal, "Nota Fiscal", -1, 0, "", "", M::Nenhum, "", T::Nada}},
        {{Acao::Ac_Estoque_EmitirNF, "Emitir NF", -1, 0, "", "", M::Nenhum, "", T::Nada}},
        {{Acao::AC_Extra_PedVen, "Pedido de Venda", -1, 0, "", "", M::Nenhum, "", T::Nada}},
        {{Acao::ACM_PED_CPR, "Pedido de Compra", -1, 0, "", "", M::Nenhum, "", T::Nada}},
        {{Acao::ACM_Atualiza, "Atualização", 10, 1, "Atualizacao", "", M::Nenhum, "Tfatualiza", T::Atualizacao,
          "system-software-update"}},
    };
    return t;
}
} // namespace

void RegistrarApp()
{
    Alvos::registrarArea("app", TabelaApp());
}
