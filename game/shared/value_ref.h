// ValueRef<T>: a field that either holds a value inline or reads a SharedVariable<T> or a
// SharedConstant<T>, as the designer chooses. In data files:
//   "forwardSpeed": 8                                 inline
//   "forwardSpeed": {"variable": "vars/runSpeed"}     a shared variable
//   "forwardSpeed": {"constant": "tuning/runSpeed"}   a shared constant
#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_variable.h"

template <class T>
class ValueRef {
 public:
  using Value = Stored<T>;
  enum class Source { Inline, Variable, Constant };

  ValueRef() = default;
  ValueRef(Value value) : inline_(std::move(value)) {}  // NOLINT: an inline value reads naturally
  static ValueRef Of(SharedVariable<T>& variable) {
    ValueRef r;
    r.source_ = Source::Variable;
    r.variable_ = &variable;
    return r;
  }
  static ValueRef Of(SharedConstant<T>& constant) {
    ValueRef r;
    r.source_ = Source::Constant;
    r.constant_ = &constant;
    return r;
  }

  Source GetSource() const { return source_; }
  // False when the reference is set to read a variable or constant that is not given.
  bool IsAssigned() const {
    switch (source_) {
      case Source::Inline: return true;
      case Source::Variable: return static_cast<bool>(variable_);
      case Source::Constant: return static_cast<bool>(constant_);
    }
    return false;
  }

  // The current value; a default value when the referred asset is missing.
  Value GetValue() const {
    switch (source_) {
      case Source::Inline: return inline_;
      case Source::Variable: return variable_ ? variable_->GetValue() : Value{};
      case Source::Constant: return constant_ ? constant_->GetValue() : Value{};
    }
    return Value{};
  }

  // Stores the inline value or sets the referred variable. A constant cannot be written:
  // the write is refused with an error and false.
  bool SetValue(const Value& value) {
    switch (source_) {
      case Source::Inline:
        inline_ = value;
        return true;
      case Source::Variable:
        if (!variable_) return false;
        variable_->SetValue(value);
        return true;
      case Source::Constant:
        engine::Log::Error("ValueRef: refusing to write to the constant \"" +
                           (constant_ ? constant_->Path() : std::string("(missing)")) + "\"");
        return false;
    }
    return false;
  }

  const Value& InlineValue() const { return inline_; }
  engine::Ref<SharedVariable<T>> Variable() const { return variable_; }
  engine::Ref<SharedConstant<T>> Constant() const { return constant_; }
  void SetInline(Value value) {
    source_ = Source::Inline;
    inline_ = std::move(value);
    variable_.Reset();
    constant_.Reset();
  }
  void SetVariable(engine::Ref<SharedVariable<T>> v) {
    source_ = Source::Variable;
    variable_ = v;
    constant_.Reset();
  }
  void SetConstant(engine::Ref<SharedConstant<T>> c) {
    source_ = Source::Constant;
    constant_ = c;
    variable_.Reset();
  }

  bool operator==(const ValueRef& other) const {
    return source_ == other.source_ && inline_ == other.inline_ && variable_.Handle() == other.variable_.Handle() &&
           constant_.Handle() == other.constant_.Handle();
  }

 private:
  Source source_ = Source::Inline;
  Value inline_{};
  engine::Ref<SharedVariable<T>> variable_;
  engine::Ref<SharedConstant<T>> constant_;
};
