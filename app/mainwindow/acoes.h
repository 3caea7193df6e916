#pragma once
// The main window's actions: the ribbon's pages, and the actions every area declares in its own
// table (acoes_app.h for this subsystem's, one table per area under its forms/ folder with the
// names in the area's acoes header): each action's button (page, position, group), the
// permission flag that guards it and what it does. The ribbon and the permission checks are built
// from the declared actions; the screens an action opens are looked up by name (Alvos).
#include <QString>
#include <vector>

// The module controllers, in the order the main window creates them.
enum class Modulo {
    Categorias,
    Comercial,
    Inicial,
    ClienteFornecedor,
    Contas,
    Programacao,
    Caixa,
    Estoque,
    Extra,
    CadastroNF,
    MRP_MEC,
    Relatorio,
    Nenhum
};
constexpr int NumModulos = 12;

enum class TipoAcao {
    Abrir,        // a list frame of the module's area or a form, whichever is registered
    Nada,         // the handler does nothing
    Backup,       // the backup form
    BancoDados,   // the database settings dialog
    Manutencao,   // one of the maintenance routines
    Atualizacao   // the database update runner
};

struct AbaPrincipal {
    const char* caption;
    const char* pagina;   // object name of the page
    Modulo modulo;        // controller shown by the tab
};

struct AcaoPrincipal {
    const char* nome;      // component name, the key of Alvos (a constant of the area's acoes header)
    const char* caption;
    int aba;               // ribbon page; -1: the action has no button
    int posicao;           // the button's place on its page, from 1, left to right (groups follow
                           // their first button); the areas' tables together give the layout
    const char* grupo;
    const char* flag;      // permission flag; "" for none
    Modulo modulo;
    const char* operacao;  // the controller's operation ("ShowPais")
    TipoAcao tipo;
    const char* icone = nullptr;    // the button's icon: a freedesktop name of the ribbon's theme
    const char* botao2 = nullptr;   // object name of a second button for the same action
    const char* area = nullptr;     // folder of the area whose table declares it (set when declared)
};

// The pages in ribbon order; the last one ("Atualizacao") is for the "adm" login only.
const std::vector<AbaPrincipal>& AbasPrincipal();
// Adds an area's table (area: its folder, "registrations"). A name declared twice, or two buttons
// in one place of a page, is a programming error (std::logic_error).
void DeclararAcoes(const char* area, const std::vector<AcaoPrincipal>& acoes);
void EsquecerAcoes();   // tests
// Every declared action: buttons in ribbon order first, then the others in declaration order.
// Declaring more actions invalidates references into it.
const std::vector<AcaoPrincipal>& AcoesPrincipal();
const AcaoPrincipal* AcaoPorNome(const QString& nome);
// Title of a module's area frame.
QString TituloModulo(Modulo m);
