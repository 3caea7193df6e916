#pragma once
// The small dialogs of the entry document, each bound to the current row of its working copy
// (the caller puts the row in insert or edit state before showing it): "DI", "Adição",
// "Reboque", "Obs Fisco" and "Obs Contribuinte".
#include "platform/db/dataset.h"
#include "platform/ui/cadastro_dialogo.h"

#include <memory>

std::unique_ptr<zel::ui::CadastroDialogo> CriarFrm_Nf_Di(zel::db::DataSet* di, QWidget* parent = nullptr);
std::unique_ptr<zel::ui::CadastroDialogo> CriarFrm_Nf_Adi(zel::db::DataSet* adi, QWidget* parent = nullptr);
// Plate and state are typed in upper case.
std::unique_ptr<zel::ui::CadastroDialogo> CriarFrm_Nf_Reboque(zel::db::DataSet* reboque, QWidget* parent = nullptr);
std::unique_ptr<zel::ui::CadastroDialogo> CriarFrm_Nf_obsfisco(zel::db::DataSet* obs, QWidget* parent = nullptr);
std::unique_ptr<zel::ui::CadastroDialogo> CriarFrm_Nf_obscont(zel::db::DataSet* obs, QWidget* parent = nullptr);
