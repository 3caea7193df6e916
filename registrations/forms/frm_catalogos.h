#pragma once
// The simple catalogues (cities, states, countries, banks, positions, classifications,
// categories, account types, document types, colours, sizes) as declarations: table, list
// columns, dialog editors with the labels of missing fields, and how the list opens and reloads.
// One list frame and one edit dialog serve them all.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/cadastro_lista.h"

#include <functional>

struct Catalogo {
    QString acao;          // ribbon action that shows the list
    QString titulo;        // the frame's title
    QString nomeFrame;     // component names of the list frame and of its dialog
    QString nomeDialogo;
    QString caption;       // the dialog's caption
    std::function<zel::db::DataSet*()> dataSet;
    QList<zel::ui::GridColumn> colunas;
    std::function<QList<zel::ui::EditorCadastro>()> editores;
    QString nomeSalvar = QStringLiteral("Btn_Salvar");
    QString nomeCancelar = QStringLiteral("Btn_Cancel");
    bool reabrirAoIniciar = false;    // a newly shown list is always read afresh
    bool atualizarRele = true;        // "Atualizar" re-reads an open list
    bool excluir = true;              // the hidden delete handler exists
    bool paginada = false;            // cities: pages of 1000 rows and a search
    std::function<QString(zel::ui::CadastroDialogo&)> validacaoExtra;
    // Look-up lists reopened when the list opens and closed with it.
    std::function<QList<zel::db::DataSet*>()> lookups;
    std::function<void()> aposNovo;
    std::function<void(zel::ui::CadastroDialogo&)> aoPreparar;
};

// The names and texts every catalogue declares.
Catalogo NovoCatalogo(const char* acao, const char* titulo, const char* frame, const char* dialogo,
                      const char* caption, std::function<zel::db::DataSet*()> dataSet,
                      const QList<zel::ui::GridColumn>& colunas);
zel::ui::EditorCadastro EditorTexto(const QString& rotulo, const QString& campo, const QString& obrigatorio = {},
                                    const QString& nome = {});
// A list of another dataset's rows (by id) shown by one of its columns.
zel::ui::EditorCadastro EditorLookup(const QString& rotulo, const QString& campo, zel::db::DataSet* lista,
                                     const QString& mostra, const QString& obrigatorio = {},
                                     const QString& nome = {});

// How the registration dialogs report a write the database refused.
void MostrarFalhaGravacao(const std::exception& e);

const QList<Catalogo>& Catalogos();
// Bank and cash accounts: the same pattern with a paged dialog (frm_contas.cpp).
Catalogo CatalogoContas();
const Catalogo* CatalogoPorAcao(const QString& acao);
// The list frame of a catalogue (initialised: connected, opened, at page 1).
zel::ui::CadastroLista* CriarListaCatalogo(const Catalogo& c, QWidget* parent);
