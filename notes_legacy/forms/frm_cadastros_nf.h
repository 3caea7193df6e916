#pragma once
// The list frames and edit forms of the older tax registrations: NCM, per-state details,
// taxation groups, CST, CFOP, fiscal operations and additional texts, declared on the
// registration list and edit dialog of platform/ui.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/cadastro_lista.h"

#include <QList>
#include <QPair>

class QCheckBox;
class QLineEdit;

// The required check of these forms: each empty control adds its text, in order; a control that
// holds only blanks counts as filled. Returns the texts of the empty ones.
QString CamposVazios(const zel::ui::CadastroDialogo& d, const QList<QPair<QString, QString>>& obrigatorios);

zel::ui::CadastroLista* CriarListaNCM(QWidget* parent);
zel::ui::CadastroLista* CriarListaDetalhesTributacao(QWidget* parent);
zel::ui::CadastroLista* CriarListaTributacaoNF(QWidget* parent);
zel::ui::CadastroLista* CriarListaCST(QWidget* parent);
zel::ui::CadastroLista* CriarListaCFOP(QWidget* parent);
zel::ui::CadastroLista* CriarListaOperacao(QWidget* parent);
zel::ui::CadastroLista* CriarListaOBS(QWidget* parent);

// The operation form's "..." buttons: the picked CFOP (registrations' CFOP picker) or CST (CST
// picker) written into the column.
void EscolherCFOPOperacao(zel::ui::CadastroDialogo& d, const QString& coluna);
void EscolherCSTOperacao(zel::ui::CadastroDialogo& d, const QString& coluna);
